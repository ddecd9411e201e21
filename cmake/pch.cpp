// Compiles the shared precompiled header (see BuildSpeed.cmake).
