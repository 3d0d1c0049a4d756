#pragma once
// A skin: for some slots of a skeleton, the attachment each one shows. Skins
// are plain values; a combined skin is built by adding skins one after the
// other, a later skin replacing an earlier one's attachment on the same slot.
#include <map>
#include <string>
#include <string_view>

namespace sl {

// Where an attachment's picture sits: its centre relative to the slot's
// bone, its size and its own turn, in skeleton units (y up). A picture
// without a size is drawn kDefaultSide units square.
struct AttachmentPlacement {
  static constexpr float kDefaultSide = 100.0f;
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  float rotation = 0.0f;  // degrees, counter-clockwise

  friend bool operator==(const AttachmentPlacement&, const AttachmentPlacement&) = default;
};

struct Attachment {
  std::string name;
  std::string path;  // the image, relative to the content root
  AttachmentPlacement placement;

  friend bool operator==(const Attachment&, const Attachment&) = default;
};

class Skin {
 public:
  Skin() = default;
  explicit Skin(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }

  void SetAttachment(const std::string& slot, Attachment attachment);
  void RemoveAttachment(std::string_view slot);
  // Nothing when the skin has no attachment on that slot.
  const Attachment* GetAttachment(std::string_view slot) const;

  // Copies every attachment of `other` into this skin, replacing this skin's
  // attachment on the slots both have.
  void AddSkin(const Skin& other);
  void Clear() { attachments_.clear(); }

  bool Empty() const { return attachments_.empty(); }
  // Slot name -> attachment, ordered by slot name.
  const std::map<std::string, Attachment, std::less<>>& Attachments() const { return attachments_; }

 private:
  std::string name_;
  std::map<std::string, Attachment, std::less<>> attachments_;
};

}  // namespace sl
