#include "apps/assoc/UPalvornGrid.h"

#include "platform/UiPort.h"

namespace varnel {

bool TPalvornGrid::MiningRefused() {
  if (!DatasetLocked()) return false;
  platform::ShowError(SMiningInProgress);
  return true;
}

void TPalvornGrid::New(int32_t n, int32_t p) {
  if (!MiningRefused()) TApprentissageGrid::New(n, p);
}

void TPalvornGrid::LoadFromFile(const std::string& path) {
  if (!MiningRefused()) TApprentissageGrid::LoadFromFile(path);
}

void TPalvornGrid::NewFile() {
  if (!MiningRefused()) TApprentissageGrid::NewFile();
}

void TPalvornGrid::OpenFile() {
  if (!MiningRefused()) TApprentissageGrid::OpenFile();
}

void TPalvornGrid::Import() {
  if (!MiningRefused()) TApprentissageGrid::Import();
}

void TPalvornGrid::PickRowsFromText() {
  if (!MiningRefused()) TApprentissageGrid::PickRowsFromText();
}

void TPalvornGrid::PickRowsReservoir() {
  if (!MiningRefused()) TApprentissageGrid::PickRowsReservoir();
}

void TPalvornGrid::SelectAll() {
  if (!MiningRefused()) TApprentissageGrid::SelectAll();
}

void TPalvornGrid::SelectRange(int32_t first, int32_t last) {
  if (!MiningRefused()) TApprentissageGrid::SelectRange(first, last);
}

void TPalvornGrid::SelectRandom(int32_t percent) {
  if (!MiningRefused()) TApprentissageGrid::SelectRandom(percent);
}

void TPalvornGrid::SelectByPremisses(TListePremisse& premises) {
  if (!MiningRefused()) TApprentissageGrid::SelectByPremisses(premises);
}

void TPalvornGrid::SelectStratified(const TDataVar& attribute, std::span<int32_t> sizes) {
  if (!MiningRefused()) TApprentissageGrid::SelectStratified(attribute, sizes);
}

}  // namespace varnel
