#pragma once
// Which sanitizers a build runs under; g++ names them one way, clang another.
//   SIDETHINK_ASAN: AddressSanitizer (with its leak check at exit)
//   SIDETHINK_SANITIZED: any sanitizer that watches memory or threads
#if defined(__SANITIZE_ADDRESS__)
#define SIDETHINK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SIDETHINK_ASAN 1
#endif
#endif

#if defined(SIDETHINK_ASAN) || defined(__SANITIZE_THREAD__)
#define SIDETHINK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define SIDETHINK_SANITIZED 1
#endif
#endif
