#pragma once
#include <cstdint>

namespace eng {

// One linked GLSL ES 3.00 program. Building needs a current GL context; a compile or link
// failure logs the driver's message with the program's name and leaves the program unusable
// (Valid() false) instead of throwing.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool Valid() const { return id_ != 0; }
    uint32_t id() const { return id_; }
    // Location of a uniform, -1 when the program has none of that name (GL ignores -1).
    int Uniform(const char* name) const;

private:
    uint32_t id_ = 0;
};

}  // namespace eng
