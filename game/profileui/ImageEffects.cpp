/*
 * Holds a table of shaders by name and two support flags, both process-wide statics built on first
 * use. Both flags start false, so effects count as unsupported until SetSupported is called.
 */
#include "game/profileui/ImageEffects.h"

namespace game {

namespace {

std::map<std::string, std::shared_ptr<const Shader>>& Shaders() {
  static std::map<std::string, std::shared_ptr<const Shader>> shaders = {
      {"Unlit/ImageAlpha", std::make_shared<const Shader>(Shader{"Unlit/ImageAlpha", true})}};
  return shaders;
}

struct Support {
  bool imageEffects = false;
  bool renderTextures = false;
};

Support& CurrentSupport() {
  static Support support;
  return support;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(const std::string& name) {
  auto it = Shaders().find(name);
  return it == Shaders().end() ? nullptr : it->second;
}

void Shader::Register(const std::string& name, bool supported) {
  // Registering a name again makes a new Shader object. Materials that hold the former one keep it
  // alive, and a pointer comparison with the new one fails.
  Shaders()[name] = std::make_shared<const Shader>(Shader{name, supported});
}

float Material::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

bool ImageEffects::SupportsImageEffects() { return CurrentSupport().imageEffects; }
bool ImageEffects::SupportsRenderTextures() { return CurrentSupport().renderTextures; }
void ImageEffects::SetSupported(bool imageEffects, bool renderTextures) {
  CurrentSupport() = Support{imageEffects, renderTextures};
}

}  // namespace game
