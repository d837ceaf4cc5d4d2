// GtkStatusIcon is deprecated but still part of GTK 3, and it is the XEmbed tray client.
#define GDK_DISABLE_DEPRECATION_WARNINGS
#include "shell/gtk/tray/status_icon.hpp"

namespace imlovar::shell::gtk::tray {

StatusIcon::StatusIcon(const Icon& icon, Menu& menu, std::function<void()> activate)
    : menu_(menu), activate_(std::move(activate)) {
  // The pixbuf copies the pixels, so it does not depend on `icon` afterwards.
  const util::GBytesPtr bytes(g_bytes_new(icon.rgba.data(), icon.rgba.size()));
  const auto pixbuf = util::GObjectPtr<GdkPixbuf>::adopt(gdk_pixbuf_new_from_bytes(
      bytes.get(), GDK_COLORSPACE_RGB, TRUE, 8, icon.width, icon.height, icon.width * 4));
  // Made hidden, so that it does not dock before it is asked to stand in.
  icon_ = util::GObjectPtr<GtkStatusIcon>::adopt(
      GTK_STATUS_ICON(g_object_new(GTK_TYPE_STATUS_ICON, "visible", FALSE, nullptr)));
  gtk_status_icon_set_name(icon_.get(), "imlovar");
  if (pixbuf) gtk_status_icon_set_from_pixbuf(icon_.get(), pixbuf.get());
  g_signal_connect(icon_.get(), "button-release-event", G_CALLBACK(&StatusIcon::on_button_release),
                   this);
  g_signal_connect(icon_.get(), "popup-menu", G_CALLBACK(&StatusIcon::on_popup_menu), this);
}

StatusIcon::~StatusIcon() {
  g_signal_handlers_disconnect_by_data(icon_.get(), this);
  gtk_status_icon_set_visible(icon_.get(), FALSE);
}

void StatusIcon::set_visible(bool visible) { gtk_status_icon_set_visible(icon_.get(), visible); }

bool StatusIcon::visible() const { return gtk_status_icon_get_visible(icon_.get()) != FALSE; }

int StatusIcon::on_button_release(GtkStatusIcon*, void* event, void* data) {
  auto* self = static_cast<StatusIcon*>(data);
  if (static_cast<GdkEventButton*>(event)->button == GDK_BUTTON_PRIMARY && self->activate_) {
    self->activate_();
  }
  return FALSE;
}

void StatusIcon::on_popup_menu(GtkStatusIcon* icon, unsigned button, unsigned time, void* data) {
  auto* self = static_cast<StatusIcon*>(data);
  self->menu_.before_show();
  gtk_menu_popup(GTK_MENU(self->menu_.widget()), nullptr, nullptr, gtk_status_icon_position_menu,
                 icon, button, time);
}

}  // namespace imlovar::shell::gtk::tray
