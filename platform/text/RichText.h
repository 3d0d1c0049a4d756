#pragma once
// The rich-text markup the game's texts use, parsed into runs.
//
// Tags (names are case-insensitive; a value may be quoted with " or '):
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=red> ... </color>
//       colours nest: </color> goes back to the colour that was in effect
//       before the matching <color>; outside every tag the style's face colour.
//   <sprite=N>, <sprite index=N>   inline sprite number N (0 or more) of the
//       box's sprite sheet; it takes the current colour.
//   <size=N> (absolute), <size=N%> (of the style's size), <size=+N>/<size=-N>
//       (relative to the style's size) ... </size>; nests like colour.
//   <b> </b>, <i> </i>, <u> </u>, <s> </s>   bold, italic, underline,
//       strike-through; they do not change any width.
//   <br> or <br/>                   a line break, the same as "\n".
//   <noparse> ... </noparse>        everything between is literal text.
// "\n", "\r\n" and a lone "\r" are line breaks.
//
// Anything else that looks like a tag (an unknown name, a colour or size that
// does not read, a sprite that is not a number, a "<" with no ">" within 128
// bytes) is shown literally, exactly as written, so a broken tag in a table is
// visible on screen rather than silently eating text. Such problems, and
// closing tags with nothing open or tags left open at the end, are listed in
// the parse result for content checks; the parser itself never logs, since
// texts are laid out every frame.
//
// Player text: EscapeRichText wraps every "<" as "<noparse><</noparse>", so
// whatever a player typed (including "</noparse>") shows exactly as typed and
// can never open a tag; StripTags of the escaped text gives the original back.
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Color.h"
#include "platform/text/TextStyle.h"

namespace sl::text {

enum class RunKind { Text, Sprite, LineBreak };

struct TextRun {
  RunKind kind = RunKind::Text;
  std::string text;        // UTF-8: the characters of a Text run; for a
                           // LineBreak the break as written ("\n", "\r\n",
                           // "\r"; "\n" for <br>)
  int sprite = -1;         // for Sprite runs
  Color color;             // the colour in effect
  bool colorTagged = false;  // the colour comes from a tag, not the face colour
  float size = 30.0f;      // the font size in effect
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikethrough = false;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

struct RichTextParse {
  std::vector<TextRun> runs;
  std::vector<std::string> problems;
};

// Parses `text` with the style's face colour and size as the defaults. With
// `style.richText` off the whole text is literal (line breaks still break).
// Consecutive characters with the same look form one run.
RichTextParse ParseRichText(std::string_view text, const TextStyle& style = {});

// The text as a reader sees it: tags removed, <br> as "\n", other line
// breaks as written, sprites dropped,
// literal (escaped, unknown or broken) tags kept as written.
std::string StripTags(std::string_view text);

// Makes text taken from a player show exactly as typed (see above).
std::string EscapeRichText(std::string_view text);

}  // namespace sl::text
