#pragma once
// The rows of the live room's two lists: one quotation (with its last
// grade and whether its favour was taken) and one highlight video.
#include <string>

namespace game {

class MuQingHeYuLuPrototype;

class MQHAnaCellData {
 public:
  int id = 0;
  std::string path;
  int loveLevel = 0;
  std::string loveName;
  std::string message;
  std::string grade = "0";  // the last score as text
  int isRead = 0;           // 1 once rated and its favour taken
  const MuQingHeYuLuPrototype* Prototype = nullptr;
};

class VideoCellData {
 public:
  int id = 0;
  std::string name;
  std::string path;  // the local video folder
  std::string url;
  std::string view;
  int loveLevel = 0;
  std::string loveName;
};

}  // namespace game
