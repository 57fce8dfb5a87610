// The library's export surface as a program sees it: libHART.so is loaded
// with dlopen and every one of the 161 names is resolved; the dynamic symbol
// table holds those names and nothing else; and every export called with a
// null handle gives 0 (or nothing) and touches nothing it was given.
#include "ExportNames.h"
#include "hart/HARTExports.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// The caller's memory handed to one call: blocks filled with 0xA5 (the last
// byte 0, so that nothing can read past a block as a text).
class MarkedBlocks {
public:
    static constexpr std::size_t kSize = 2048;

    void* Next() {
        blocks_.emplace_back(kSize, 0xA5);
        blocks_.back().back() = 0;
        return blocks_.back().data();
    }
    bool Untouched() const {
        for (const std::vector<uint8_t>& b : blocks_) {
            for (std::size_t i = 0; i + 1 < b.size(); ++i)
                if (b[i] != 0xA5)
                    return false;
            if (b.back() != 0)
                return false;
        }
        return true;
    }

private:
    std::vector<std::vector<uint8_t>> blocks_;
};

// One argument: the handle (first) is null, pointers point to marked
// blocks, numbers are 1.
template <typename T, std::size_t Index>
T Argument(MarkedBlocks& blocks) {
    if constexpr (Index == 0 && std::is_same_v<T, HHART>)
        return HHART{0};
    else if constexpr (std::is_pointer_v<T>)
        return static_cast<T>(blocks.Next());
    else
        return static_cast<T>(1);
}

struct NullCall {
    bool called = false; // false: the export takes no handle (Create_HART)
    bool returnsValue = false;
    long long result = 0;
    bool untouched = true;
};

template <typename R, typename... A, std::size_t... I>
NullCall CallWithNullHandle(R (*fn)(A...), std::index_sequence<I...>) {
    NullCall call;
    if constexpr (sizeof...(A) > 0) {
        MarkedBlocks blocks;
        std::tuple<A...> args{Argument<A, I>(blocks)...};
        call.called = true;
        if constexpr (std::is_void_v<R>) {
            std::apply(fn, args);
        } else {
            call.returnsValue = true;
            call.result = static_cast<long long>(std::apply(fn, args));
        }
        call.untouched = blocks.Untouched();
    }
    return call;
}

template <typename R, typename... A>
NullCall CallWithNullHandle(void* symbol) {
    auto fn = reinterpret_cast<R (*)(A...)>(symbol);
    return CallWithNullHandle(fn, std::index_sequence_for<A...>{});
}

template <typename F>
struct Caller;
template <typename R, typename... A>
struct Caller<R (*)(A...)> {
    static NullCall Call(void* symbol) { return CallWithNullHandle<R, A...>(symbol); }
};

struct Export {
    const char* name;
    NullCall (*callWithNullHandle)(void* symbol);
};

#define HART_EXPORT_ENTRY(Name) Export{#Name, &Caller<decltype(&Name)>::Call},
const Export kExports[] = {HART_EXPORT_NAMES(HART_EXPORT_ENTRY)};
#undef HART_EXPORT_ENTRY

static_assert(std::size(kExports) == 161);

// The settings exports answer 0 for success (a path stored or copied) and
// ReloadINI the number it read, so a null handle gives them a non-zero
// failure value instead.
bool ZeroMeansSuccess(const std::string& name) {
    return name == "SetINIPath" || name == "GetINIPath" || name == "GetINIPathCOMPort" ||
           name == "ReloadINI";
}

struct Library {
    Library() { handle = dlopen(OMBREL_HART_LIBRARY, RTLD_NOW | RTLD_LOCAL); }
    ~Library() {
        if (handle)
            dlclose(handle);
    }
    void* handle = nullptr;
};

// The defined names of the dynamic symbol table, as nm lists them.
std::set<std::string> DynamicSymbols(const std::string& path, bool& ok) {
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only '" + path + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ok = pipe != nullptr;
    if (!pipe)
        return names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream in(line);
        std::string address, type, name;
        if (!(in >> address >> type >> name))
            continue;
        if (const std::size_t at = name.find('@'); at != std::string::npos)
            name.resize(at); // a version suffix
        names.insert(name);
    }
    ok = pclose(pipe.release()) == 0 && !names.empty();
    return names;
}

} // namespace

// The names that do not resolve are listed by name: while the command
// families land one by one this shows what is still missing.
TEST(ExportSurface, EveryNameResolves) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();
    std::vector<std::string> missing;
    for (const Export& e : kExports)
        if (!dlsym(lib.handle, e.name))
            missing.push_back(e.name);
    std::string list;
    for (const std::string& name : missing)
        list += " " + name;
    EXPECT_TRUE(missing.empty()) << missing.size() << " of 161 exports missing:" << list;
}

TEST(ExportSurface, NothingElseIsExported) {
    bool ok = false;
    const std::set<std::string> exported = DynamicSymbols(OMBREL_HART_LIBRARY, ok);
    ASSERT_TRUE(ok) << "nm -D could not list " << OMBREL_HART_LIBRARY;
    std::set<std::string> expected;
    for (const Export& e : kExports)
        expected.insert(e.name);
    std::string extra;
    for (const std::string& name : exported)
        if (!expected.count(name))
            extra += " " + name;
    EXPECT_TRUE(extra.empty()) << "exported beyond the 161 names:" << extra;
}

TEST(ExportSurface, NullHandleGivesZeroAndTouchesNothing) {
    Library lib;
    ASSERT_NE(lib.handle, nullptr) << dlerror();

    // A live object must not be mistaken for the null handle's.
    using CreateFn = decltype(&Create_HART);
    using DeleteFn = decltype(&Delete_HART);
    using GetFn = decltype(&GetLastCommand);
    auto create = reinterpret_cast<CreateFn>(dlsym(lib.handle, "Create_HART"));
    auto destroy = reinterpret_cast<DeleteFn>(dlsym(lib.handle, "Delete_HART"));
    auto lastCommand = reinterpret_cast<GetFn>(dlsym(lib.handle, "GetLastCommand"));
    auto lastError = reinterpret_cast<GetFn>(dlsym(lib.handle, "GetLastErrorCode"));
    ASSERT_TRUE(create && destroy && lastCommand && lastError);
    const HHART live = create();
    ASSERT_NE(live, HHART{0});

    int called = 0;
    for (const Export& e : kExports) {
        void* symbol = dlsym(lib.handle, e.name);
        if (!symbol)
            continue; // listed by EveryNameResolves
        SCOPED_TRACE(e.name);
        const NullCall call = e.callWithNullHandle(symbol);
        if (!call.called)
            continue;
        ++called;
        EXPECT_TRUE(call.untouched) << "a caller's buffer was written";
        if (call.returnsValue) {
            if (ZeroMeansSuccess(e.name))
                EXPECT_NE(call.result, 0);
            else
                EXPECT_EQ(call.result, 0);
        }
    }
    EXPECT_GT(called, 0);
    EXPECT_EQ(lastCommand(live), 0u);
    EXPECT_EQ(lastError(live), 0u);
    destroy(live);
}
