/*
 * Binds the settings of a window to named template fields, with the layer and animation settings
 * going through tables that tie each name to its enum number.
 */
#include "ui/WindowInfo.h"

namespace {
const eng::EnumEntry kWindowTypeNames[] = {{"Normal", 0}, {"Modal", 1}, {"Tips", 2}, {"System", 3}};
// The open and close animations share this table, so an entry changed here affects both fields;
// "ScaleAndAlpha" gives 4 in either.
const eng::EnumEntry kOpenAnimTypeNames[] = {{"None", 0},  {"Position", 1},      {"Scale", 2},
                                             {"Alpha", 3}, {"ScaleAndAlpha", 4}, {"Custom", 5}};
}  // namespace

void WindowInfo::Reflect(eng::TypeBuilder<WindowInfo>& t) {
    t.Field("windowType", &WindowInfo::windowType, kWindowTypeNames)
        .Field("openAnimType", &WindowInfo::openAnimType, kOpenAnimTypeNames)
        .Field("closeAnimType", &WindowInfo::closeAnimType, kOpenAnimTypeNames)
        .Field("animTime", &WindowInfo::animTime)
        .Field("closeOnEmpty", &WindowInfo::closeOnEmpty)
        .Field("mask", &WindowInfo::mask)
        .Field("defaultPos", &WindowInfo::defaultPos)
        .Field("openPos", &WindowInfo::openPos)
        .Field("group", &WindowInfo::group);
}
