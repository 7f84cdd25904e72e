#ifndef NORVANE_RULES_PROCESS_STEPS_H
#define NORVANE_RULES_PROCESS_STEPS_H

// The process steps (p_infr_process_step: a named step that runs one sequence with one placed
// wrench) as the setup page lists and edits them, and the statements of its three step fields.
// Database errors leave every function.

#include <string>
#include <vector>

struct ProcessStep {
  int id = 0;
  std::string step;
  int sequence_id = 0;
  std::string sequence_name;
  int wrench_id = 0;
  std::string cell_name;  // of the wrench's cell
};

// Every step whose sequence and wrench exist, sequences marked deleted included. A wrench whose cell
// is missing throws code 100.
std::vector<ProcessStep> load_process_steps();

// Rows of (id, text) for the step, sequence and wrench fields (typed: those like the bound pattern).
std::string step_search_statement(bool typed);
std::string sequence_search_statement(bool typed);
// Its text column is the cell name: wrench_choice_text makes the choice.
std::string wrench_choice_search_statement(bool typed);
// How a placed wrench is shown in the step form and the list: "<id>:<cell name>".
std::string wrench_choice_text(int wrench_id, const std::string &cell_name);

// Whether a step is named `name`, compared without case and outer blanks.
bool step_name_taken(const std::string &name);
// Stores the name as given.
void insert_process_step(const std::string &name, int sequence_id, int wrench_id);
// Stores the name trimmed.
void update_process_step(int id, const std::string &name, int sequence_id, int wrench_id);
void delete_process_step(int id);

#endif
