// The editor of the desktop runs, built twice: against GTK 3 and GTK 4, the toolkits whose input
// method paths differ on GNOME and KDE. An entry, a text view, a password entry and an entry
// whose input purpose is a terminal's. It reads commands from standard input, one a line, and
// answers on standard output (texts as UTF-8 in hex, "-" for none):
//   get FIELD                  -> "FIELD <hex>"
//   focus FIELD                -> "ok"
//   set FIELD BEFORE AFTER     -> "ok": the application sets the text itself, caret after BEFORE
//   times                      -> "times k<us> c<us> ...": when the text view saw a Space key press
//                                 and when more than one character arrived at once (a commit), in
//                                 microseconds of the monotonic clock; then forgets them
//   sent                       -> "sent <hex>": what the chat entry sent with its last Return since
//                                 the last "sent" ("-": nothing)
// FIELD is entry, view, password, terminal or chat (an entry that sends its text and empties
// itself on Return, as a chat's message box does). It says "ready" once its window is shown.
#include <gtk/gtk.h>

#include <cstdio>
#include <sstream>
#include <string>

namespace {

struct Editor {
  std::string times;
  GtkWidget* window = nullptr;
  GtkWidget* entry = nullptr;
  GtkWidget* view = nullptr;
  GtkWidget* password = nullptr;
  GtkWidget* terminal = nullptr;
  GtkWidget* chat = nullptr;
  std::string sent = "-";
  bool ready = false;
};

std::string hex(const char* text) {
  static const char digits[] = "0123456789abcdef";
  if (text == nullptr || *text == '\0') return "-";
  std::string out;
  for (const char* p = text; *p; ++p) {
    const auto byte = static_cast<unsigned char>(*p);
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out;
}

std::string unhex(const std::string& hex) {
  if (hex == "-") return "";
  std::string out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

void answer(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

GtkWidget* field_named(Editor& editor, const std::string& name) {
  if (name == "entry") return editor.entry;
  if (name == "view") return editor.view;
  if (name == "password") return editor.password;
  if (name == "terminal") return editor.terminal;
  if (name == "chat") return editor.chat;
  return nullptr;
}

std::string text_of(Editor& editor, GtkWidget* field) {
  if (field == editor.view) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(field));
    GtkTextIter start, end;
    gtk_text_buffer_get_bounds(buffer, &start, &end);
    gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
    std::string out = hex(text);
    g_free(text);
    return out;
  }
#if GTK_CHECK_VERSION(4, 0, 0)
  return hex(gtk_editable_get_text(GTK_EDITABLE(field)));
#else
  return hex(gtk_entry_get_text(GTK_ENTRY(field)));
#endif
}

void set_text(Editor& editor, GtkWidget* field, const std::string& before,
              const std::string& after) {
  const std::string all = before + after;
  const auto caret = static_cast<int>(g_utf8_strlen(before.c_str(), -1));
  if (field == editor.view) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(field));
    gtk_text_buffer_set_text(buffer, all.c_str(), -1);
    GtkTextIter at;
    gtk_text_buffer_get_iter_at_offset(buffer, &at, caret);
    gtk_text_buffer_place_cursor(buffer, &at);
    return;
  }
#if GTK_CHECK_VERSION(4, 0, 0)
  gtk_editable_set_text(GTK_EDITABLE(field), all.c_str());
#else
  gtk_entry_set_text(GTK_ENTRY(field), all.c_str());
#endif
  gtk_editable_set_position(GTK_EDITABLE(field), caret);
}

void run_command(Editor& editor, const std::string& line) {
  std::istringstream words(line);
  std::string command, name, before, after;
  words >> command >> name >> before >> after;
  GtkWidget* field = field_named(editor, name);
  if (command == "times") {
    answer("times" + editor.times);
    editor.times.clear();
  } else if (command == "sent") {
    answer("sent " + editor.sent);
    editor.sent = "-";
  } else if (command == "get" && field != nullptr) {
    answer(name + " " + text_of(editor, field));
  } else if (command == "focus" && field != nullptr) {
    gtk_widget_grab_focus(field);
    answer("ok");
  } else if (command == "set" && field != nullptr && !before.empty() && !after.empty()) {
    set_text(editor, field, unhex(before), unhex(after));
    answer("ok");
  } else {
    answer("error unknown command");
  }
}

gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer data) {
  GMainLoop* loop = static_cast<GMainLoop*>(g_object_get_data(G_OBJECT(static_cast<Editor*>(data)->window), "loop"));
  if (condition & (G_IO_HUP | G_IO_ERR)) {
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
  }
  gchar* line = nullptr;
  gsize terminator = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, nullptr, &terminator, nullptr);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR) {
    g_main_loop_quit(loop);
    return G_SOURCE_REMOVE;
  }
  if (line) {
    line[terminator] = '\0';
    run_command(*static_cast<Editor*>(data), line);
    g_free(line);
  }
  return G_SOURCE_CONTINUE;
}

void note_space(Editor& editor) { editor.times += " k" + std::to_string(g_get_monotonic_time()); }

#if GTK_CHECK_VERSION(4, 0, 0)
gboolean on_key_pressed(GtkEventControllerKey*, guint keyval, guint, GdkModifierType, gpointer data) {
  if (keyval == GDK_KEY_space) note_space(*static_cast<Editor*>(data));
  return FALSE;
}
#else
gboolean on_key_press(GtkWidget*, GdkEventKey* event, gpointer data) {
  if (event->keyval == GDK_KEY_space) note_space(*static_cast<Editor*>(data));
  return FALSE;
}
#endif

void on_insert(GtkTextBuffer*, GtkTextIter*, gchar* text, gint length, gpointer data) {
  if (g_utf8_strlen(text, length) > 1) {
    static_cast<Editor*>(data)->times += " c" + std::to_string(g_get_monotonic_time());
  }
}

// The chat entry's Return: the message goes out as it stands, and the box empties.
void on_chat_activate(GtkWidget* chat, gpointer data) {
  auto* editor = static_cast<Editor*>(data);
  editor->sent = text_of(*editor, chat);
  set_text(*editor, chat, "", "");
}

gboolean say_ready(gpointer data) {
  auto* editor = static_cast<Editor*>(data);
  if (!editor->ready) {
    editor->ready = true;
    answer("ready");
  }
  return G_SOURCE_REMOVE;
}

void on_map(GtkWidget*, gpointer data) { g_idle_add(say_ready, data); }

GtkWidget* with_purpose(GtkWidget* entry, GtkInputPurpose purpose) {
#if GTK_CHECK_VERSION(4, 0, 0)
  gtk_text_set_input_purpose(GTK_TEXT(gtk_editable_get_delegate(GTK_EDITABLE(entry))), purpose);
  g_object_set(entry, "input-purpose", purpose, nullptr);
#else
  gtk_entry_set_input_purpose(GTK_ENTRY(entry), purpose);
#endif
  return entry;
}

}  // namespace

int main(int argc, char** argv) {
#if GTK_CHECK_VERSION(4, 0, 0)
  (void)argc;
  (void)argv;
  gtk_init();
#else
  gtk_init(&argc, &argv);
#endif
  Editor editor;
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
#if GTK_CHECK_VERSION(4, 0, 0)
  editor.window = gtk_window_new();
#else
  editor.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
#endif
  g_object_set_data(G_OBJECT(editor.window), "loop", loop);
  gtk_window_set_default_size(GTK_WINDOW(editor.window), 600, 400);
  GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 4);
  editor.entry = gtk_entry_new();
  editor.view = gtk_text_view_new();
  gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(editor.view), GTK_WRAP_WORD_CHAR);
  gtk_widget_set_vexpand(editor.view, TRUE);
  editor.password = with_purpose(gtk_entry_new(), GTK_INPUT_PURPOSE_PASSWORD);
  gtk_entry_set_visibility(GTK_ENTRY(editor.password), FALSE);
  // What a terminal's input field tells the input method (VTE does the same).
  editor.terminal = with_purpose(gtk_entry_new(), GTK_INPUT_PURPOSE_TERMINAL);
  editor.chat = gtk_entry_new();
  g_signal_connect(editor.chat, "activate", G_CALLBACK(on_chat_activate), &editor);
  for (GtkWidget* child :
       {editor.entry, editor.view, editor.password, editor.terminal, editor.chat}) {
#if GTK_CHECK_VERSION(4, 0, 0)
    gtk_box_append(GTK_BOX(box), child);
#else
    gtk_box_pack_start(GTK_BOX(box), child, child == editor.view, child == editor.view, 0);
#endif
  }
  g_signal_connect(gtk_text_view_get_buffer(GTK_TEXT_VIEW(editor.view)), "insert-text",
                   G_CALLBACK(on_insert), &editor);
#if GTK_CHECK_VERSION(4, 0, 0)
  GtkEventController* keys = gtk_event_controller_key_new();
  gtk_event_controller_set_propagation_phase(keys, GTK_PHASE_CAPTURE);
  g_signal_connect(keys, "key-pressed", G_CALLBACK(on_key_pressed), &editor);
  gtk_widget_add_controller(editor.window, keys);
  gtk_window_set_child(GTK_WINDOW(editor.window), box);
  g_signal_connect(editor.window, "map", G_CALLBACK(on_map), &editor);
  g_signal_connect_swapped(editor.window, "close-request", G_CALLBACK(g_main_loop_quit), loop);
  gtk_window_present(GTK_WINDOW(editor.window));
#else
  g_signal_connect(editor.window, "key-press-event", G_CALLBACK(on_key_press), &editor);
  gtk_container_add(GTK_CONTAINER(editor.window), box);
  g_signal_connect(editor.window, "map", G_CALLBACK(on_map), &editor);
  g_signal_connect_swapped(editor.window, "destroy", G_CALLBACK(g_main_loop_quit), loop);
  gtk_widget_show_all(editor.window);
#endif
  GIOChannel* input = g_io_channel_unix_new(0);
  g_io_add_watch(input, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input,
                 &editor);
  g_main_loop_run(loop);
  g_io_channel_unref(input);
  g_main_loop_unref(loop);
  return 0;
}
