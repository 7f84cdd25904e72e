#include "widgets/SimpleTree.h"

// The export to XLS and CSV files is not built yet: the menu entries do nothing.
void SimpleTree::export_xls() {}

void SimpleTree::export_csv() {}
