#ifndef NORVANE_APP_GENERATED_QUESTION_DIALOG_LAYOUT_H
#define NORVANE_APP_GENERATED_QUESTION_DIALOG_LAYOUT_H

// The shape the program's yes/no dialogs share: one label over the buttons No (-9) and Yes (-8),
// centred on the screen, resizable, not modal by itself, no separator; shown when laid out.

#include <gtkmm/dialog.h>
#include <gtkmm/label.h>

#include <string>

struct QuestionLabelLayout {
  bool markup;
  Gtk::Justification justify;
  // The label's horizontal padding, the box's spacing and the label's packing border.
  int padding, spacing;
};

void lay_out_question_dialog(Gtk::Dialog &dialog, Gtk::Label &label, const std::string &title,
                             const QuestionLabelLayout &layout);

#endif
