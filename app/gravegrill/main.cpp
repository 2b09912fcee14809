#include "engine/log/Log.h"

int main() {
    eng::Log::Info(" Launch Awake Begin......");
    return 0;
}
