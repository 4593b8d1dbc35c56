#include "shell/AdsManager.h"

#include "engine/core/Registry.h"

void AdsManager::ShowFull() {}
void AdsManager::ShowRewardVideo() {}

void AdsManager::Register() {
    st::ClassRegistry::Get()
        .Add<AdsManager>("AdsManager")
        .Method("ShowFull", &AdsManager::ShowFull)
        .Method("ShowRewardVideo", &AdsManager::ShowRewardVideo);
}
