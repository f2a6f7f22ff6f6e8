#pragma once
// The settings asset "DataGame": names the save file and owns the live player record for the
// life of the process. The first Instance() loads both (creating the save file on a first start)
// and stores the record whenever the application is paused or quits.
#include <memory>
#include <string>

#include "data/LocalData.h"
#include "engine/core/Ref.h"
#include "engine/reflect/FieldVisitor.h"

namespace VXO::Common {
class DDOL;
}

class DataStatusGame {
 public:
  DataStatusGame() = default;
  ~DataStatusGame();
  DataStatusGame(const DataStatusGame&) = delete;  // the relay holds this very object
  DataStatusGame& operator=(const DataStatusGame&) = delete;

  static DataStatusGame* Instance();
  static void Setup();
  // The asset alone, without loading the record (the record printer uses it). Defaults, logged,
  // when the resource folder has no "DataGame".
  static std::shared_ptr<DataStatusGame> LoadAsset();
  // Forgets the asset and its record, so the next Instance() loads them again as a new start of
  // the process would.
  static void Unload();

  ::LocalData& LocalData() { return localData; }
  void SaveLocalData();

  // Pause and quit come through the scene-independent relay.
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

  void Fields(engine::FieldVisitor& v) { v("dataFileName", dataFileName); }

  std::string dataFileName = "data.vxo";

 private:
  // The relay lives in a world; when a new one replaces it, the next Instance() subscribes again.
  void SubscribeToRelay();
  void UnsubscribeFromRelay();

  static std::shared_ptr<DataStatusGame> instance;
  ::LocalData localData;
  engine::Ref<VXO::Common::DDOL> relay_;
};
