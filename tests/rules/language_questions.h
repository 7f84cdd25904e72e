#ifndef NORVANE_TESTS_RULES_LANGUAGE_QUESTIONS_H
#define NORVANE_TESTS_RULES_LANGUAGE_QUESTIONS_H

// The two offers of the program language to a wrench, as the user reads them.

#include <string>

const std::string first_question =
    "New wrench with different language settings connected.\n"
    "Do you want to set the program language as wrench language now ?";
const std::string second_question =
    "The wrench has an unsupported or invalid language data.\n"
    "Do you want to set the program language as wrench language now ?";

#endif
