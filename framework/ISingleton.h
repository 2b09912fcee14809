#pragma once
// Marks a class as one of the game's singletons. It has no members: it only lets code and
// readers tell managers reached through a static Instance apart from ordinary classes.
class ISingleton {
protected:
    ISingleton() = default;
    ~ISingleton() = default;
};
