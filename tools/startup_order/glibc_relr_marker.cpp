// lld 14 packs relative relocations (--pack-dyn-relocs=relr) but, unlike GNU ld's -z pack-relative-relocs,
// does not record that the program needs glibc's GLIBC_ABI_DT_RELR version, and glibc refuses to load a
// packed program without it. Referring to the version's own symbol makes lld record the need.
extern "C" char GLIBC_ABI_DT_RELR;
extern "C" char* const dovrelGlibcRelrMarker __attribute__((used)) = &GLIBC_ABI_DT_RELR;
