// The one source of rc_pch: the target exists to compile the precompiled header that every other
// target of an RC_PCH tree reuses.
