/*
 * Reads a Value's number as a double whatever its numeric kind, and logs the failed reads that
 * Get<T>() answers with T{}. Both switch on kind_, which tells which union member was written and
 * so may be read.
 */
#include "engine/core/Value.h"

#include "engine/log/Log.h"

namespace eng {
namespace {
const char* KindName(Value::Kind k) {
    switch (k) {
        case Value::Kind::None:
            return "none";
        case Value::Kind::Bool:
            return "bool";
        case Value::Kind::Int:
            return "int";
        case Value::Kind::Int64:
            return "int64";
        case Value::Kind::Float:
            return "float";
        case Value::Kind::Double:
            return "double";
        case Value::Kind::Enum:
            return "enum";
        case Value::Kind::Object:
            return "object";
        case Value::Kind::Pointer:
            return "pointer";
    }
    return "?";
}
}  // namespace

double Value::AsNumber() const {
    switch (kind_) {
        case Kind::Bool:
            return u_.b ? 1.0 : 0.0;
        case Kind::Int:
            return u_.i;
        case Kind::Int64:
        case Kind::Enum:
            // Enumerations keep their number in the same member as int64. Beyond 2^53 in magnitude
            // the double may be rounded.
            return static_cast<double>(u_.l);
        case Kind::Float:
            return u_.f;
        case Kind::Double:
            return u_.d;
        default:
            // None, objects and pointers end here, without a log line.
            return 0.0;
    }
}

void Value::ReportMismatch(Kind wanted) const {
    // Equal kinds can still mismatch: two different enum types share Kind::Enum but differ in
    // tag_.
    if (kind_ == wanted)
        Log::Errorf("Value: holds a {} of another type; read as the default", KindName(kind_));
    else
        Log::Errorf("Value: holds a {}, read as {}; read as the default", KindName(kind_),
                    KindName(wanted));
}

}  // namespace eng
