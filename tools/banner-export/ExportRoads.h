#pragma once
// The two programs behind the banner-export command and the option that
// chooses between them. Plain C++: the launcher (main.cpp), which links no
// Qt, reads it as well as the two programs.

namespace qv::bannermaker {

// Makes the banner directly as a banner value, without the editor's windows.
inline constexpr const char* NoWindowOption = "--no-window";

// The programs beside banner-export that it hands its command line over to:
// the one that links only the window-free core (for --no-window) and the one
// that makes the banner through the editor's windows.
inline constexpr const char* WindowFreeProgram = "banner-export-core";
inline constexpr const char* WindowProgram = "banner-export-window";

}  // namespace qv::bannermaker
