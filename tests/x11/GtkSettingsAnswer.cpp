// SPDX-License-Identifier: MIT
// GTK 3's own answer to the two settings the chart reads: GTK started on the display and environment it is given,
// its settings asked once. Prints "prefer-dark 0|1", then "theme " and the theme's name to the end of the output.
#include <gtk/gtk.h>

#include <cstdio>

int main(int argc, char** argv)
{
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "gtk-settings-answer: GTK does not start on this display\n");
        return 2;
    }
    gchar* theme = nullptr;
    gboolean dark = FALSE;
    g_object_get(gtk_settings_get_default(), "gtk-theme-name", &theme, "gtk-application-prefer-dark-theme", &dark,
                 nullptr);
    std::printf("prefer-dark %d\ntheme %s", dark ? 1 : 0, theme ? theme : "");
    g_free(theme);
    return 0;
}
