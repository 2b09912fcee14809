#pragma once
// One thing a designer most likely got wrong in a table: where it is (table, the line as an
// editor numbers it, the column when there is one) and a plain reason that says what the
// game will do with it.
#include <string>

namespace contentcheck {

struct Finding {
    std::string table;   // resource name: "product" for refdata/product.txt
    int line = 0;        // 1-based line of the file; 0 for the file as a whole
    std::string column;  // empty when the finding is about the whole line or file
    std::string reason;

    // "product.txt:5: ProductTime: <reason>"; the line and the column are left out when
    // there is none.
    std::string Text() const;
    bool operator==(const Finding&) const = default;
};

}  // namespace contentcheck
