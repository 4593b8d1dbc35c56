#pragma once
// How a local advert network answers its next show: Play shows the card and lets the player decide;
// the others answer at once, as tests script them.
namespace st {

enum class AdOutcome { Play, Finished, Skipped, Failed, NotReady };

}  // namespace st
