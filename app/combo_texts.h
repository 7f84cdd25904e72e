#ifndef NORVANE_APP_COMBO_TEXTS_H
#define NORVANE_APP_COMBO_TEXTS_H

// A rule's texts by key as a text combo takes them.

#include "widgets/ComboValueMap.h"

#include <map>
#include <string>

template <class K>
typename ComboValueMap<K>::Map combo_texts(const std::map<K, std::string> &texts) {
  return typename ComboValueMap<K>::Map(texts.begin(), texts.end());
}

#endif
