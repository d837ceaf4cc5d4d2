// A small GTK editor for the end-to-end runs: a text view, a password entry and an entry whose
// input purpose is a terminal's. It reads commands from standard input, one a line, and answers
// on standard output:
//   text | password | terminal   -> "text <hex>" / ... (the UTF-8 contents in hex)
//   focus text | focus password | focus terminal | clear   -> "ok"
//   times   -> "times k<us> c<us> ..." and forgets them: when the text view saw a Space key press
//              (k, before the input method has it) and when more than one character arrived at
//              once (c, an input method's commit), in microseconds of the monotonic clock
// Started with --class NAME it carries that WM_CLASS class. It says "ready <window id>" once its
// window is shown (the X11 window id; 0 on Wayland).
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Editor {
  std::string times;
  GtkWidget* window = nullptr;
  GtkWidget* text_view = nullptr;
  GtkWidget* password = nullptr;
  GtkWidget* terminal = nullptr;
};

std::string hex(const char* text) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char* p = text; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

void answer(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

std::string text_of(Editor& editor) {
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(editor.text_view));
  GtkTextIter start, end;
  gtk_text_buffer_get_bounds(buffer, &start, &end);
  gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
  std::string out = hex(text);
  g_free(text);
  return out;
}

void run_command(Editor& editor, const std::string& command) {
  if (command == "text") {
    answer("text " + text_of(editor));
  } else if (command == "password") {
    answer("password " + hex(gtk_entry_get_text(GTK_ENTRY(editor.password))));
  } else if (command == "focus text") {
    gtk_widget_grab_focus(editor.text_view);
    answer("ok");
  } else if (command == "terminal") {
    answer("terminal " + hex(gtk_entry_get_text(GTK_ENTRY(editor.terminal))));
  } else if (command == "focus password") {
    gtk_widget_grab_focus(editor.password);
    answer("ok");
  } else if (command == "focus terminal") {
    gtk_widget_grab_focus(editor.terminal);
    answer("ok");
  } else if (command == "times") {
    answer("times" + editor.times);
    editor.times.clear();
  } else if (command == "clear") {
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(editor.text_view)), "", 0);
    gtk_entry_set_text(GTK_ENTRY(editor.password), "");
    gtk_entry_set_text(GTK_ENTRY(editor.terminal), "");
    answer("ok");
  } else {
    answer("error unknown command");
  }
}

gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer data) {
  if (condition & (G_IO_HUP | G_IO_ERR)) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  gchar* line = nullptr;
  gsize terminator = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, nullptr, &terminator, nullptr);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
    gtk_main_quit();
    return G_SOURCE_REMOVE;
  }
  if (line) {
    line[terminator] = '\0';
    run_command(*static_cast<Editor*>(data), line);
    g_free(line);
  }
  return G_SOURCE_CONTINUE;
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval == GDK_KEY_space) {
    static_cast<Editor*>(data)->times += " k" + std::to_string(g_get_monotonic_time());
  }
  return FALSE;
}

void on_insert(GtkTextBuffer*, GtkTextIter*, gchar* text, gint length, gpointer data) {
  if (g_utf8_strlen(text, length) > 1) {
    static_cast<Editor*>(data)->times += " c" + std::to_string(g_get_monotonic_time());
  }
}

gboolean on_mapped(GtkWidget* window, GdkEvent*, gpointer) {
  GdkWindow* shown = gtk_widget_get_window(window);
  answer("ready " + std::to_string(GDK_IS_X11_WINDOW(shown) ? GDK_WINDOW_XID(shown) : 0));
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--class") == 0) gdk_set_program_class(argv[i + 1]);
  }
  gtk_init(&argc, &argv);
  Editor editor;
  editor.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(editor.window), 600, 300);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  // Wrapped and scrolled like any real editor: a bare text view grows with its longest line, and
  // after a few hundred words every key made the X server fill a paint buffer tens of
  // megabytes wide, which stalled every other client for tens of milliseconds.
  editor.text_view = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(editor.text_view), GTK_WRAP_WORD_CHAR);
  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_widget_set_vexpand(scrolled, TRUE);
  gtk_container_add(GTK_CONTAINER(scrolled), editor.text_view);
  editor.password = gtk_entry_new();
  gtk_entry_set_visibility(GTK_ENTRY(editor.password), FALSE);
  gtk_entry_set_input_purpose(GTK_ENTRY(editor.password), GTK_INPUT_PURPOSE_PASSWORD);
  gtk_box_pack_start(GTK_BOX(box), scrolled, TRUE, TRUE, 0);
  // What a terminal's input field tells the input method (VTE does the same).
  editor.terminal = gtk_entry_new();
  gtk_entry_set_input_purpose(GTK_ENTRY(editor.terminal), GTK_INPUT_PURPOSE_TERMINAL);
  gtk_box_pack_start(GTK_BOX(box), editor.password, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(box), editor.terminal, FALSE, FALSE, 0);
  gtk_container_add(GTK_CONTAINER(editor.window), box);
  g_signal_connect(editor.text_view, "key-press-event", G_CALLBACK(on_key_press), &editor);
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(editor.text_view)), "insert-text",
                   G_CALLBACK(on_insert), &editor);
  g_signal_connect(editor.window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(editor.window, "map-event", G_CALLBACK(on_mapped), nullptr);
  gtk_widget_show_all(editor.window);
  gtk_widget_grab_focus(editor.text_view);

  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input,
                 &editor);
  g_io_channel_unref(input);
  gtk_main();
  return 0;
}
