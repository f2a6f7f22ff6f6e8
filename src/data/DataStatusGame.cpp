/*
 * Keeps one process-wide settings object, fills it with the stored player record, and writes that
 * record back when the application pauses or quits. Setup loads the settings first because they
 * name the file the record is read from. Each Instance() call then makes sure the object's two
 * callbacks are on the relay, where they stay until Unload or the destructor takes them off.
 */
#include "data/DataStatusGame.h"

#include "common/util/DDOL.h"
#include "data/BinaryDataManager.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

using VXO::BinaryData::BinaryDataManager;

std::shared_ptr<DataStatusGame> DataStatusGame::instance;

DataStatusGame* DataStatusGame::Instance() {
  if (!instance) Setup();
  instance->SubscribeToRelay();
  return instance.get();
}

std::shared_ptr<DataStatusGame> DataStatusGame::LoadAsset() {
  if (auto asset = engine::Resources::Load<DataStatusGame>("DataGame")) return asset;
  // The resource folder has already said why it could not be read; this only adds what follows.
  engine::Log::Info("DataGame: no settings asset; the save file keeps its default name");
  return std::make_shared<DataStatusGame>();
}

void DataStatusGame::Setup() {
  instance = LoadAsset();
  instance->localData = BinaryDataManager::LoadData<::LocalData>(instance->dataFileName);
  instance->SubscribeToRelay();
}

void DataStatusGame::Unload() {
  if (instance) instance->UnsubscribeFromRelay();
  instance.reset();
}

DataStatusGame::~DataStatusGame() { UnsubscribeFromRelay(); }

// Does nothing while relay_ is set, so calling it on every access adds each callback only once.
// Without a world or a relay it leaves relay_ null, and the next Instance() tries again.
void DataStatusGame::SubscribeToRelay() {
  if (relay_ || !engine::World::Current()) return;  // tools and unit tests run without a world
  VXO::Common::DDOL* relay = VXO::Common::DDOL::Instance();
  if (!relay) return;
  relay->pauseList.Add(VXO::Callback<void(bool)>::Bind(this, &DataStatusGame::OnApplicationPause));
  relay->quitList.Add(VXO::Callback<void()>::Bind(this, &DataStatusGame::OnApplicationQuit));
  relay_ = relay;
}

void DataStatusGame::UnsubscribeFromRelay() {
  if (VXO::Common::DDOL* relay = relay_.get()) {
    relay->pauseList.Remove(VXO::Callback<void(bool)>::Bind(this, &DataStatusGame::OnApplicationPause));
    relay->quitList.Remove(VXO::Callback<void()>::Bind(this, &DataStatusGame::OnApplicationQuit));
  }
  relay_.reset();
}

void DataStatusGame::OnApplicationPause(bool paused) {
  engine::Log::Debugf("local data {}", paused ? "True" : "False");
  // Coming back from a pause, with paused false, writes nothing.
  if (paused) SaveLocalData();
}

void DataStatusGame::OnApplicationQuit() { SaveLocalData(); }

void DataStatusGame::SaveLocalData() {
  engine::Log::Debug("Save data");
  BinaryDataManager::SaveData(localData, dataFileName);
}
