/*
 * Edits a skin's map of attachments by slot name: setting a slot replaces what it had, removing an
 * absent slot does nothing, and a looked-up pointer holds until that slot's entry is erased.
 */
#include "platform/skeleton/Skin.h"

namespace sl {

void Skin::SetAttachment(const std::string& slot, Attachment attachment) {
  attachments_[slot] = std::move(attachment);
}

void Skin::RemoveAttachment(std::string_view slot) {
  auto it = attachments_.find(slot);
  if (it != attachments_.end()) attachments_.erase(it);
}

const Attachment* Skin::GetAttachment(std::string_view slot) const {
  auto it = attachments_.find(slot);
  return it == attachments_.end() ? nullptr : &it->second;
}

void Skin::AddSkin(const Skin& other) {
  if (&other == this) return;
  for (const auto& [slot, attachment] : other.attachments_) attachments_[slot] = attachment;
}

}  // namespace sl
