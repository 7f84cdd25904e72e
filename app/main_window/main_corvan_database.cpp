// The Database page: the sequence editor with its steps, and the fastener library.

#include "app/main_window/main_corvan.h"

void main_corvan::on_no_step_selected() {
  selected_fastener_id = 0;
  selected_fastener_results = 0;
  selected_fastener_sequences = 0;
  update_sensitivity();
}
