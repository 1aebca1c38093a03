#pragma once
// For a test program that reads or writes images through the engine (the grass's density maps):
// Debian's Ogre 1.12 image codec (Codec_STBI) frees with delete[] what stb_image got from malloc.
// That is not ours to mend, so AddressSanitizer is told not to count it. Include this header in
// one source file of the program.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() { return "alloc_dealloc_mismatch=0"; }
#endif
