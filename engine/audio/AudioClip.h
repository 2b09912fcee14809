#pragma once
// A sound clip found in the content: its resource path and the file behind it. The engine has
// no audio output yet, so a clip carries no decoded samples; it exists exactly when its file
// does, which is what loaders need to report a missing sound.
#include <string>

namespace eng {

struct AudioClip {
    std::string path;  // resource path without extension ("Sound/click")
    std::string file;  // the resolved file inside the content root
};

}  // namespace eng
