#pragma once
// Records of the login service ("login/", "getData/", "saveData/",
// "saveNickName/") and the gift-code service ("useGiftCode/", "codeFlag/").
// Each is written as one JSON object with its members in declaration order
// (sl::json), and read tolerantly. A reply `Code` of 1 means success.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Base64.h"
#include "platform/json/Json.h"

namespace game {

namespace wiredetail {
// Base64 text decoded to the bytes it carries (UTF-8 JSON for records);
// the empty text when it is empty or not valid Base64.
inline std::string DecodeBase64Text(std::string_view text) {
  if (text.empty()) return {};
  auto bytes = sl::base64::Decode(text);
  return bytes ? std::move(*bytes) : std::string{};
}
}  // namespace wiredetail

// Request of "login/".
struct LoginData {
  int Platform = 0;      // the PlatformType value of the build
  std::string Username;
  std::string Token;     // the install's own random secret; ties the name to this install
  template <class V>
  void Fields(V& v) {
    v("Platform", Platform);
    v("Username", Username);
    v("Token", Token);
  }
};

// Reply of "login/". `SessionToken` follows the members the game has always
// read; a client that does not know it ignores it. The same token also comes
// in the reply header kSessionTokenHeader, and the client sends it back in
// that header with every later request.
struct LoginCallbackData {
  std::string Msg;
  int Code = 0;
  int AccountId = 0;
  std::string SessionToken;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
    v("AccountId", AccountId);
    v("SessionToken", SessionToken);
  }
};

// Request of "getData/": one record of an account, by its UserDataType name.
struct GetData {
  int AccountId = 0;
  std::string Key;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("Key", Key);
  }
};

// Reply of "getData/". `Content` is the Base64 of the record's UTF-8 JSON,
// empty when the server holds no such record.
struct GetCallbackData {
  std::string Msg;
  int Code = 0;
  std::string Content;
  std::string Key;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
    v("Content", Content);
    v("Key", Key);
  }
  std::string GetDeBase64Content() const { return wiredetail::DecodeBase64Text(Content); }
};

// Request of "saveData/".
struct SaveData {
  std::string Key;
  std::string Content;  // Base64 of the record's UTF-8 JSON
  int AccountId = 0;
  template <class V>
  void Fields(V& v) {
    v("Key", Key);
    v("Content", Content);
    v("AccountId", AccountId);
  }
};

// Request of "saveNickName/".
struct SaveNameData {
  int AccountId = 0;
  std::string NickName;
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("NickName", NickName);
  }
};

// Request of "useGiftCode/".
struct ApplyExchangeCodeData {
  int AccountId = 0;
  std::string Code;  // the gift code as typed, trimmed
  template <class V>
  void Fields(V& v) {
    v("AccountId", AccountId);
    v("Code", Code);
  }
};

// Reply of "useGiftCode/": `Reward` is the id (decimal text) of the gift-pack
// row to grant when `Code` is 1.
struct ExchangeCodeRewardCallbackData {
  std::string Msg;
  int Code = 0;
  std::string Reward;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
    v("Reward", Reward);
  }
};

// Reply of "codeFlag/": 1 while gift codes are accepted.
struct CodeFlagCallBackData {
  int CodeFlag = 0;
  template <class V>
  void Fields(V& v) {
    v("CodeFlag", CodeFlag);
  }
};

// Reply of the endpoints whose answer the game does not read ("saveData/",
// "saveNickName/", "applyFriend/", "agreeFriend/", "refuseFriend/"), and the
// body of every refusal: `Code` 1 for success, 0 otherwise.
struct ServerReplyData {
  std::string Msg;
  int Code = 0;
  template <class V>
  void Fields(V& v) {
    v("Msg", Msg);
    v("Code", Code);
  }
};

}  // namespace game
