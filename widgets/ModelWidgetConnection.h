#ifndef NORVANE_WIDGETS_MODELWIDGETCONNECTION_H
#define NORVANE_WIDGETS_MODELWIDGETCONNECTION_H

// A widget kept in step with one boolean of a model object, both ways, without feedback: the
// model owns the value and a signal that announces its changes; the binding refreshes the widget
// when the announcement names its value and writes the widget's state back when the user changes
// it. Free of the toolkit: the widget is a template parameter (a check menu item in the menus,
// anything with set_active, get_active and signal_toggled in the tests).

#include <sigc++/sigc++.h>

#include <vector>

// The model side of a binding: where the value is and which signal announces it. Valid when both
// are set.
template <class Value> class ModelValueRef;

// A bool, announced with its address; a null address means "any value of this signal".
template <> class ModelValueRef<bool> {
 public:
  typedef void *Arg;
  typedef sigc::signal<void, Arg> Signal;

  ModelValueRef() {}
  ModelValueRef(bool *value, Signal *signal) : value(value), signal(signal) {}

  bool valid() const { return value && signal; }
  bool matches(Arg changed) const { return !changed || changed == value; }
  bool get() const { return *value; }
  // Writes and announces, also when the value was already so.
  void set(bool v) const {
    *value = v;
    signal->emit(value);
  }
  Signal &changed_signal() const { return *signal; }

 private:
  bool *value = nullptr;
  Signal *signal = nullptr;
};

// One bit of a std::vector<bool>, announced with its position. Only its own position matches: a
// null position refreshes no bit.
template <> class ModelValueRef<std::vector<bool>::reference> {
 public:
  typedef std::vector<bool>::iterator Arg;
  typedef sigc::signal<void, Arg> Signal;

  ModelValueRef() {}
  ModelValueRef(Arg position, Signal *signal) : position(position), signal(signal) {}

  bool valid() const { return position != Arg() && signal; }
  bool matches(Arg changed) const { return changed == position; }
  bool get() const { return *position; }
  void set(bool v) const {
    *position = v;
    signal->emit(position);
  }
  Signal &changed_signal() const { return *signal; }

 private:
  Arg position;
  Signal *signal = nullptr;
};

typedef ModelValueRef<std::vector<bool>::reference> bvector_item_ref;

// One binding. The derived class knows the widget: it shows the value, stores the widget's state
// and connects the widget's change signal, and calls set_widget from its own constructor (the
// virtuals are not there yet while this base is built).
template <class Value, class Widget, class Arg> class ModelWidgetConnection : public sigc::trackable {
 public:
  typedef ModelValueRef<Value> Ref;

  explicit ModelWidgetConnection(const Ref &reference) {
    if (!reference.valid()) return;
    model_connection.disconnect();
    ref = reference;
    model_connection = ref.changed_signal().connect(sigc::mem_fun(*this, &ModelWidgetConnection::on_model_changed));
  }
  ModelWidgetConnection(const ModelWidgetConnection &) = delete;
  ModelWidgetConnection &operator=(const ModelWidgetConnection &) = delete;
  virtual ~ModelWidgetConnection() {}

  virtual void model_to_widget() = 0;
  virtual void widget_to_model() {}
  virtual sigc::connection connect_widget() { return sigc::connection(); }
  virtual void disconnect() { widget_connection.disconnect(); }
  // The widget shows the model's state before its change signal is connected, so setting it
  // writes nothing back.
  virtual void set_widget(Widget *w) {
    disconnect();
    widget = w;
    if (!widget) return;
    if (ref.valid()) refresh();
    widget_connection = connect_widget();
  }

 protected:
  void on_widget_changed() {
    if (!ref.valid()) return;
    // Our own announcement must not set the widget the user just changed.
    model_connection.block();
    widget_to_model();
    model_connection.unblock();
  }
  void on_model_changed(Arg changed) {
    if (ref.matches(changed) && widget) refresh();
  }

  sigc::connection model_connection;
  sigc::connection widget_connection;
  Ref ref;
  Widget *widget = nullptr;

 private:
  // A change the model made is never written back nor announced again.
  void refresh() {
    widget_connection.block();
    model_to_widget();
    widget_connection.unblock();
  }
};

// The binding of a check item (or anything with set_active, get_active and signal_toggled).
template <class Value, class Widget>
class CheckItemConnection : public ModelWidgetConnection<Value, Widget, typename ModelValueRef<Value>::Arg> {
  typedef ModelWidgetConnection<Value, Widget, typename ModelValueRef<Value>::Arg> Base;

 public:
  CheckItemConnection(const typename Base::Ref &reference, Widget *item) : Base(reference) {
    CheckItemConnection::set_widget(item);
  }

  void model_to_widget() override { this->widget->set_active(this->ref.get()); }
  void widget_to_model() override { this->ref.set(this->widget->get_active()); }
  sigc::connection connect_widget() override {
    return this->widget->signal_toggled().connect(sigc::mem_fun(*this, &CheckItemConnection::on_widget_changed));
  }
};

#endif
