/*
 * Turns a card that was read into rows for display by stepping through two lists together: the
 * layout items that read a field and the fields read by them. The format's groups say how many
 * fields stand under each heading. Each pass of the main loop takes one group, or several when a
 * text runs on, and moves the field index past them. Texts of more than one word become one row;
 * other fields get a row each.
 */
#include "outputs/card_fields.hpp"

#include <algorithm>
#include <utility>

#include "cards/card_formats.hpp"
#include "cards/fatal_error.hpp"
#include "cards/field_value.hpp"

namespace deckgeom {
namespace {

// An empty text counts as blank too; a tab does not.
bool blank_text(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

std::string group_name(const CardFieldGroup& group) {
  return group.heading.empty() ? std::string(group.meaning) : std::string(group.heading);
}

}  // namespace

std::vector<ShownField> shown_fields(const CardTrace& card) {
  std::vector<ShownField> shown;
  if (card.format == nullptr) return shown;
  const CardFormat& format = *card.format;
  // Items that read no field are left out, or items[k] would no longer belong to card.fields[k].
  std::vector<const EditItem*> items;
  for (const EditItem& item : format.layout.items()) {
    if (item.is_field()) items.push_back(&item);
  }
  // The card may hold fewer fields than the layout; every index below stays under the smaller
  // count.
  const std::size_t count = std::min(items.size(), card.fields.size());
  const auto text_field = [&](std::size_t k) { return items[k]->kind == EditKind::a; };

  std::size_t i = 0;
  for (std::size_t g = 0; g < format.groups.size() && i < count; ++g) {
    const CardFieldGroup& group = format.groups[g];
    const std::size_t end = std::min(i + static_cast<std::size_t>(group.count), count);
    const std::string name = group_name(group);
    bool all_text = true;
    for (std::size_t k = i; k < end; ++k) all_text = all_text && text_field(k);
    // all_text also holds for a group without fields, hence the second test.
    if (all_text && end > i) {
      // A text goes on over the next groups of the same name that are text
      // too and start where it ends (a remark punched in two parts).
      std::size_t last_group = g;
      std::size_t text_end = end;
      while (last_group + 1 < format.groups.size() && text_end < count) {
        const CardFieldGroup& next = format.groups[last_group + 1];
        const std::size_t next_end = std::min(text_end + static_cast<std::size_t>(next.count), count);
        // A text ending in column 56 goes on only if the next field starts in column 57.
        if (group_name(next) != name || card.fields[text_end].first_column != card.fields[text_end - 1].last_column + 1)
          break;
        bool next_text = true;
        for (std::size_t k = text_end; k < next_end; ++k) next_text = next_text && text_field(k);
        if (!next_text) break;
        ++last_group;
        text_end = next_end;
      }
      // A text of a single word falls through to the plain rows below.
      if (text_end - i > 1) {
        ShownField f;
        f.first = i;
        f.last = text_end - 1;
        f.first_column = card.fields[i].first_column;
        f.last_column = card.fields[text_end - 1].last_column;
        f.name = name;
        // The last " of a" is taken, so the same letters inside a heading do no harm; a name
        // without it would make substr throw.
        const std::string article = format.field_name(i);
        // The diagnostic's name of the first word, without its place in the text.
        f.title = name + article.substr(article.rfind(" of a"));
        std::string words;
        for (std::size_t k = i; k < text_end; ++k) words += card.fields[k].text;
        f.value = "\"" + plain_characters(words) + "\"";
        f.whole_text = true;
        f.blank = blank_text(words);
        shown.push_back(std::move(f));
        // The loop's own increment then steps to the first group not yet taken.
        g = last_group;
        i = text_end;
        continue;
      }
    }
    for (std::size_t k = i; k < end; ++k) {
      ShownField f;
      f.first = f.last = k;
      f.first_column = card.fields[k].first_column;
      f.last_column = card.fields[k].last_column;
      f.name = group.count > 1 ? name + " " + std::to_string(k - i + 1) : name;
      f.title = format.field_name(k);
      f.value = field_value_text(*items[k], card.fields[k]);
      f.blank = blank_text(card.fields[k].text);
      f.repeated = group.count > 1;
      shown.push_back(std::move(f));
    }
    i = end;
  }
  return shown;
}

}  // namespace deckgeom
