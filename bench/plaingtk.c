// SPDX-License-Identifier: MIT
// The chart's window in GTK 3 in its plainest form: what a desktop's own toolkit costs for the same window.
//
// The benchmark's yardstick under the desktop's conditions: a 400 × 128 window that cannot be resized, centred,
// four sunken rows (a frame around a label) of note names in IPA Gothic at 16 pixels and two buttons, placed by
// hand. One style rule gives the window the chart's font and lets the buttons be the design's 25 pixels high
// (the theme's buttons are taller). Space or Return presses the focused button, which shifts the moving rows.
#include <gtk/gtk.h>

#include <string.h>

enum { RowLength = 36 };

static const char SharpNames[] = "C  C# D  D# E  F  F# G  G# A  A# B  ";
static const char FlatNames[] = "C  Db D  Eb E  F  Gb G  Ab A  Bb B  ";
static const int RowTop[4] = {1, 25, 49, 73}, RowHeight[4] = {24, 24, 24, 23};
static GtkWidget* Rows[4];

// The row one semitone higher: the first cell moves to the end.
static void Shift(GtkLabel* row)
{
    char shifted[RowLength + 1];
    const char* text = gtk_label_get_text(row);
    memcpy(shifted, text + 3, RowLength - 3);
    memcpy(shifted + RowLength - 3, text, 3);
    shifted[RowLength] = 0;
    gtk_label_set_text(row, shifted);
}

static void OnShift(GtkButton* button, gpointer data)
{
    (void)button;
    (void)data;
    Shift(GTK_LABEL(Rows[2]));
    Shift(GTK_LABEL(Rows[3]));
}

int main(int argc, char* argv[])
{
    gtk_init(&argc, &argv);

    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style,
                                    "window { font-family: IPAGothic; font-size: 16px; }"
                                    "button { min-height: 0; padding: 0 4px; }",
                                    -1, NULL);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);

    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window), "変調確認表");
    gtk_window_set_resizable(GTK_WINDOW(window), FALSE);
    gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
    gtk_widget_set_size_request(window, 400, 128);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);

    GtkWidget* place = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window), place);
    const char* texts[4] = {SharpNames, FlatNames, SharpNames, FlatNames};
    for (int r = 0; r < 4; ++r) {
        GtkWidget* frame = gtk_frame_new(NULL);
        gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_IN);
        gtk_widget_set_size_request(frame, 398, RowHeight[r]);
        Rows[r] = gtk_label_new(texts[r]);
        gtk_container_add(GTK_CONTAINER(frame), Rows[r]);
        gtk_fixed_put(GTK_FIXED(place), frame, 1, RowTop[r]);
    }
    GtkWidget* shift = gtk_button_new_with_label("変調");
    GtkWidget* exit = gtk_button_new_with_label("終了");
    gtk_widget_set_size_request(shift, 75, 25);
    gtk_widget_set_size_request(exit, 75, 25);
    gtk_fixed_put(GTK_FIXED(place), shift, 240, 100);
    gtk_fixed_put(GTK_FIXED(place), exit, 320, 100);
    g_signal_connect(shift, "clicked", G_CALLBACK(OnShift), NULL);
    g_signal_connect_swapped(exit, "clicked", G_CALLBACK(gtk_widget_destroy), window);

    gtk_widget_show_all(window);
    gtk_widget_grab_focus(shift);
    gtk_main();
    return 0;
}
