// SPDX-License-Identifier: MIT
// Loaded into the program (LD_PRELOAD) by the lifetime suite: records every change of the C library's locale with
// the number of threads the process had at that moment, one line each, in the file LOCALE_RECORD names.
#include <dirent.h>
#include <dlfcn.h>
#include <locale.h>

#include <cstdio>
#include <cstdlib>

namespace {
int Threads()
{
    DIR* tasks = ::opendir("/proc/self/task");
    if (!tasks)
        return -1;
    int count = 0;
    while (const dirent* entry = ::readdir(tasks))
        count += entry->d_name[0] != '.';
    ::closedir(tasks);
    return count;
}
} // namespace

extern "C" char* setlocale(int category, const char* locale)
{
    using TSetLocale = char* (*)(int, const char*);
    static const auto next = reinterpret_cast<TSetLocale>(::dlsym(RTLD_NEXT, "setlocale"));
    if (locale) {
        if (const char* path = std::getenv("LOCALE_RECORD"))
            if (std::FILE* record = std::fopen(path, "a")) {
                std::fprintf(record, "%d %d \"%s\"\n", Threads(), category, locale);
                std::fclose(record);
            }
    }
    return next(category, locale);
}
