// Every test binary links gg_test_support. A program that never uses the allocation counter
// must keep the runtime's operator new: the replacement comes with the counter, not with the
// library. This program references operator new but no counter.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

void InThisProgram() {}

TEST(TestSupportLinking, ProgramWithoutTheCounterKeepsTheRuntimeOperatorNew) {
    std::string* text = new std::string(40, 'x');  // a use of operator new in this program
    Dl_info program{};
    Dl_info allocator{};
    const auto plainNew = static_cast<void* (*)(std::size_t)>(&::operator new);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&InThisProgram), &program), 0);
    ASSERT_NE(dladdr(reinterpret_cast<void*>(plainNew), &allocator), 0);
    EXPECT_STRNE(program.dli_fname, allocator.dli_fname)
        << "operator new from " << allocator.dli_fname;
    EXPECT_EQ(text->size(), 40u);
    delete text;
}

}  // namespace
