// Whether this build runs under AddressSanitizer (gcc and clang say it
// differently): code that manages memory its own way keeps to plain
// allocations there, so that the sanitizer still sees every use.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define QUOBBLE_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUOBBLE_ADDRESS_SANITIZER 1
#endif
#endif

#ifndef QUOBBLE_ADDRESS_SANITIZER
#define QUOBBLE_ADDRESS_SANITIZER 0
#endif
