// A library the unloadable window-system plugin needs, kept where the
// dynamic loader does not look.
extern "C" int zentaphyl_missing_library() {
    return 1;
}
