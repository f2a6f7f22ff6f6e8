/*
 * Builds the album's pages and slots from the record, turns between pages and stores a captured
 * frame as a level's picture. Slots are appended page by page, so a slot's index serves as its
 * level id and, divided by kPicturesPerPage, gives its page. stored_ marks slots with a picture
 * file; cards are read while their page is on screen and dropped when it goes. tickets_ numbers
 * the work per slot, and a card is put on a slot only while its number is current.
 * CurrentIDPictureLoaded, the next id to try, is shared by the first load, page turns and
 * captures.
 */
#include "album/SaveImageLevelManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "album/FileLib.h"
#include "common/tween/TweenManager.h"
#include "common/util/RefUtil.h"
#include "data/DataLevel.h"
#include "data/DataStatusGame.h"
#include "engine/assets/AssetLoader.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/World.h"
#include "engine/platform/Storage.h"
#include "engine/reflect/FieldVisitor.h"
#include "engine/reflect/Registry.h"
#include "engine/render/Png.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Keyboard.h"
#include "game/GameManager.h"

using VXO::SetActive;

using VXO::Animation::TweenManager;

ENGINE_COMPONENT(SaveImageLevelManager);

namespace {

LocalData& Record() { return DataStatusGame::Instance()->LocalData(); }

// Completed levels that this build has: one slot each, so a record listing levels the catalogue
// lacks (or thousands of them) cannot make slots for them. Without a catalogue every entry counts.
int32_t CompletedLevels() {
  const auto& played = Record().IDLevelHadPlayed();
  const DataLevel* catalogue = DataLevel::Ins();
  if (!catalogue) return int32_t(played.size());
  const size_t levels = catalogue->Level.size();
  return int32_t(std::count_if(played.begin(), played.end(), [levels](int32_t id) { return id >= 0 && size_t(id) < levels; }));
}

void SetAlpha(PageGalley* page, float alpha) {
  if (engine::CanvasGroup* g = page ? page->Group() : nullptr) g->alpha = alpha;
}

// Fades a page's group and then runs done; without a group, done runs at once.
engine::Tween FadePage(PageGalley* page, float to, float seconds, std::function<void()> done) {
  engine::CanvasGroup* g = page ? page->Group() : nullptr;
  if (!g) {
    done();
    return {};
  }
  engine::Tween fade = TweenManager::TweenChangeAlphaGroup(g, to, seconds);
  fade.OnComplete(std::move(done));
  return fade;
}

}  // namespace

std::string SaveImageLevelManager::PictureFile(int32_t id) { return fmt::format("sample{}", id); }

// Returns the page count and the number of entries on a partly filled last page. If a page held 4,
// 9 entries would give {3, 1} and 8 would give {2, 0}. Anything that fits one page gives {1, 0},
// even no entries, so there is a first page to show; the caller must then work out that page's
// slots itself.
std::pair<int32_t, int32_t> SaveImageLevelManager::PageCount(int32_t entries) {
  if (entries <= kPicturesPerPage) return {1, 0};
  const int32_t rest = entries % kPicturesPerPage;
  return {entries / kPicturesPerPage + (rest != 0 ? 1 : 0), rest};
}

void SaveImageLevelManager::Awake() {
  instance = this;
  isLoadGalleyComplete = false;
  // Registered while alive: an album that is gone has nothing left to load, so it holds no level
  // back.
  Register(*this);
}

void SaveImageLevelManager::OnDestroy() {
  if (instance.get() == this) instance.reset();
}

void SaveImageLevelManager::SetLeftBtnActive(bool on) { SetActive(LeftBtn.get(), on); }

void SaveImageLevelManager::Start() {
  CurrentIDPictureSpawn = 0;
  indexImageLoaded = 0;
  if (SizePage && Content) {
    const engine::Vec2 page = SizePage->size();
    // Two cells side by side take 8/12 of the page: a page 1200 wide gives cells of 1200 / 12 * 8
    // * 0.5 = 400.
    const engine::Vec2 cell{page.x / 12 * 8 * 0.5f, page.y / 12 * 8 * 0.5f};
    Content->cellSize = cell;
    if (Contents) {
      // The container gets two cells plus 50 each way, and the spacing is what its resulting size
      // leaves over: 850 - 2 * 400 = 50. The size is read back because the container's layout has
      // the last word on it.
      Contents->SetSize({2 * cell.x + 50, 2 * cell.y + 50});
      const engine::Vec2 box = Contents->size();
      Content->spacing = {std::abs(box.x) - 2 * cell.x, std::abs(box.y) - 2 * cell.y};
    }
  } else {
    engine::Log::Warning("SaveImageLevelManager: no page size or grid; the album keeps the grid's own cells");
  }
  LoadGalleyTypeAlbumFirstTime();
}

void SaveImageLevelManager::Update() {
  auto* keyboard = world().FindSystem<engine::Keyboard>();
  if (!keyboard) return;
  for (const auto& e : keyboard->events())
    if (!e.isKey)
      for (char ch : e.text) OnDevelopmentKey(ch);
}

// The keys work only while the game's input field is active in the scene; otherwise typed text
// does nothing here.
void SaveImageLevelManager::OnDevelopmentKey(char key) {
  GameManager* gm = GameManager::Ins.get();
  if (!gm || !gm->inputField || !gm->inputField->gameObject()->activeInHierarchy()) return;
  switch (key) {
    case 'p': case 'P':
      LoadGalley();
      break;
    case 'c': case 'C':
      if (LevelManager* level = gm->IDCurrentLevel()) CamCapture(level->IDLevel);
      break;
    case 'l': case 'L':
      LoadGalleyTypeAlbumFirstTime();
      break;
    default:
      break;
  }
}

// A second build replaces the first: pages and slots made earlier would otherwise stay on screen
// and shift every slot index away from its level id.
void SaveImageLevelManager::ClearAlbum() {
  // A rebuild within the first load's delay would otherwise leave the old routine to run against
  // the new slots.
  StopRoutine("LoadPictureTypeAlbumFirstTime");
  for (auto& page : PageGalleys)
    if (page) world().Destroy(page->gameObject());
  PageGalleys.clear();
  PictureInGalleys.clear();
  stored_.clear();
  // The counters are raised, not cleared: starting again from 0 could hand out a number an old
  // read still holds, and the result handlers index this list without a bounds check.
  for (unsigned& t : tickets_) ++t;  // cards still being read belong to the old slots
  CurrentIDPictureLoaded = 0;
  currentPageShow = 0;
  turn_ = {};
  arrowsPage_ = 0;
}

// Remembers the page as well as setting the buttons, so SlotFor can refresh them when a page is
// added. With 3 pages, page 0 shows only the right arrow, page 1 both and page 2 only the left.
void SaveImageLevelManager::ShowArrowsFor(int32_t page) {
  arrowsPage_ = page;
  SetActive(LeftBtn.get(), page > 0);
  SetActive(RightBtn.get(), page + 1 < int32_t(PageGalleys.size()));
}

void SaveImageLevelManager::LoadGalleyTypeAlbumFirstTime() {
  ClearAlbum();
  const int32_t played = CompletedLevels();
  auto& entries = Record().ImageDatas();
  // Only the counts are compared. With 3 completed levels and 5 entries, the list is rebuilt with
  // ids 0, 1 and 2.
  if (played != int32_t(entries.size())) {
    entries.clear();
    for (int32_t i = 0; i < played; ++i) {
      entries.emplace_back();
      entries.back().Id() = i;
    }
  }
  const auto [pages, remainder] = PageCount(int32_t(entries.size()));
  SpawnPageGalleyFirstTime(pages, remainder);
  // No slot is marked as stored yet, so showing the page requests nothing; its pictures come with
  // the delayed load.
  if (PageGalley* first = Page(0)) first->gameObject()->SetActive(true);
  ShowArrowsFor(0);
  StartRoutine("LoadPictureTypeAlbumFirstTime", LoadPictureAfterDelay());
}

engine::Routine SaveImageLevelManager::LoadPictureAfterDelay() {
  co_await engine::SecondsRealtime{kFirstLoadDelay};
  LoadPictureTypeAlbumFirstTime();
}

void SaveImageLevelManager::SpawnPageGalleyFirstTime(int32_t numberOfPage, int32_t excesspart) {
  for (int32_t i = 0; i < numberOfPage; ++i) {
    PageGalley* page = AddPage();
    // Without a template there are no pages, and the loops below then have nothing to fill.
    if (!page) return;
    page->ID = i;
  }
  const int32_t played = CompletedLevels();
  for (size_t i = 0; i < PageGalleys.size(); ++i) {
    PageGalley* page = PageGalleys[i].get();
    if (!page) continue;
    const bool last = i + 1 == PageGalleys.size();
    int32_t slots = kPicturesPerPage;
    // A remainder belongs to the last page, and the others are full. No remainder means either
    // full pages or a single short one, so the first page is sized from the completed levels. If a
    // page held 4, 9 levels would give 4, 4 and 1 slots, 3 levels give 3, and none gives 1 slot
    // that shows just its label.
    if (excesspart != 0) {
      if (last) slots = excesspart;
    } else if (i == 0) {
      slots = played == 0 ? 1 : std::min(played, kPicturesPerPage);
    }
    page->SpawnPicture(slots);
  }
}

PageGalley* SaveImageLevelManager::AddPage() {
  if (!PageSample) {
    engine::Log::Warning("SaveImageLevelManager: no page template; the album has no pages");
    return nullptr;
  }
  engine::Object* copy = engine::Instantiate(PageSample->gameObject(), Album.get());
  auto* page = copy ? copy->GetComponent<PageGalley>() : nullptr;
  if (!page) return nullptr;
  // Pages stay inactive until they are shown, because being active is what makes the album read a
  // page's cards.
  copy->SetActive(false);
  page->ID = int32_t(PageGalleys.size());
  page->IsloadedPicture = false;
  copy->SetName(fmt::format("Page_{}", page->ID));
  PageGalleys.emplace_back(page);
  return page;
}

// An index outside the list gives null, so the page turns can ask for a neighbour without checking
// the ends first.
PageGalley* SaveImageLevelManager::Page(int32_t i) const {
  return i >= 0 && size_t(i) < PageGalleys.size() ? PageGalleys[size_t(i)].get() : nullptr;
}

void SaveImageLevelManager::ShowCard(ButtonLevelImageGalley* slot, const std::shared_ptr<engine::Sprite>& card) const {
  if (slot->Picture) slot->Picture->sprite = engine::SpriteRef(card);
  SetActive(slot->Noti.get(), false);
  slot->IsLoadedArt = true;
}

std::pair<int, int> SaveImageLevelManager::CardBound(const ButtonLevelImageGalley* slot) const {
  engine::Vec2 size = slot->Picture && slot->Picture->rectTransform() ? slot->Picture->rectTransform()->size() : engine::Vec2{};
  // The grid may not have sized the slot yet; its cell is the most the picture can fill.
  if (Content) size = {std::max(size.x, Content->cellSize.x), std::max(size.y, Content->cellSize.y)};
  // Layout units become screen pixels, so a card is decoded no larger than it is shown. On a
  // screen half the reference height, a 400-unit cell needs 200 pixels. Rounding up and the floor
  // of 1 keep the bound usable for a slot without a size.
  const float pixels = float(engine::Screen::height()) / float(engine::Screen::kReferenceHeight);
  return {std::max(1, int(std::ceil(std::abs(size.x) * pixels))), std::max(1, int(std::ceil(std::abs(size.y) * pixels)))};
}

// The division holds because a new page is begun only when the last one is full.
bool SaveImageLevelManager::OnScreen(int32_t id) const {
  PageGalley* page = Page(id / kPicturesPerPage);
  return page && page->gameObject()->activeInHierarchy();
}

// Reads a slot's card through the asset loader, but only for a page on screen; for a hidden page
// the mark in stored_ is enough, and OnPageShown asks again.
void SaveImageLevelManager::RequestCard(int32_t id) {
  if (id < 0 || size_t(id) >= PictureInGalleys.size() || !OnScreen(id)) return;
  ButtonLevelImageGalley* slot = PictureInGalleys[size_t(id)].get();
  if (!slot) return;
  if (tickets_.size() <= size_t(id)) tickets_.resize(size_t(id) + 1);
  // Taking a new number makes any earlier read for this slot stale.
  const unsigned ticket = ++tickets_[size_t(id)];
  const auto [w, h] = CardBound(slot);
  engine::Ref<SaveImageLevelManager> self(this);
  engine::Ref<ButtonLevelImageGalley> target(slot);
  // The job gets copies of the file name, crop and size, so it never touches the component while
  // reading.
  world().GetSystem<engine::AssetLoader>().Run(
      [file = PictureFile(id), crop = PictureCrop, w = w, h = h] { return std::shared_ptr<void>(FileLib::LoadCard(file, crop, w, h)); },
      [self, target, id, ticket](std::shared_ptr<void> result) {
        // The album or slot may be gone by now, and a changed number means the page was hidden,
        // the album rebuilt or a newer card begun. The number is tested before stored_ is indexed,
        // since a rebuild empties that list.
        if (!self || !target || self->tickets_[size_t(id)] != ticket) return;
        if (auto card = std::static_pointer_cast<engine::Sprite>(result)) self->ShowCard(target.get(), card);
        else self->stored_[size_t(id)] = false;  // FileLib has said why; the slot keeps its label
      });
}

void SaveImageLevelManager::ReleaseCard(int32_t id) {
  if (id < 0 || size_t(id) >= PictureInGalleys.size()) return;
  if (tickets_.size() <= size_t(id)) tickets_.resize(size_t(id) + 1);
  // Raising the number drops a read still under way, which would otherwise put its picture back on
  // a hidden page. The mark in stored_ stays, so the next showing reads the card again.
  ++tickets_[size_t(id)];
  if (ButtonLevelImageGalley* slot = PictureInGalleys[size_t(id)].get())
    if (slot->Picture) slot->Picture->sprite = {};
}

// Runs from the page's OnEnable. Slots that already have a sprite are skipped, so a card just put
// there is not read twice.
void SaveImageLevelManager::OnPageShown(PageGalley* page) {
  if (!page || !page->Content) return;
  for (engine::Transform* t : page->Content->children())
    if (auto* slot = t->gameObject()->GetComponent<ButtonLevelImageGalley>())
      if (size_t(slot->ID) < stored_.size() && stored_[size_t(slot->ID)] && !(slot->Picture && slot->Picture->sprite))
        RequestCard(slot->ID);
}

void SaveImageLevelManager::OnPageHidden(PageGalley* page) {
  if (!page || !page->Content) return;
  for (engine::Transform* t : page->Content->children())
    if (auto* slot = t->gameObject()->GetComponent<ButtonLevelImageGalley>()) ReleaseCard(slot->ID);
}

bool SaveImageLevelManager::LoadPictureInto(ButtonLevelImageGalley* slot, int32_t id) {
  if (!slot || id < 0 || !engine::Storage::Exists(PictureFile(id))) return false;
  if (stored_.size() <= size_t(id)) stored_.resize(size_t(id) + 1);
  // Marked before the request: if the page is hidden, RequestCard does nothing and this mark is
  // what gets the card read once the page shows.
  stored_[size_t(id)] = true;
  RequestCard(id);
  return true;
}

void SaveImageLevelManager::LoadPictureTypeAlbumFirstTime() {
  const auto entries = int32_t(Record().ImageDatas().size());
  for (int32_t s = 0; s < entries && s < kPicturesPerPage; ++s) {
    ButtonLevelImageGalley* slot = size_t(s) < PictureInGalleys.size() ? PictureInGalleys[size_t(s)].get() : nullptr;
    if (slot && LoadPictureInto(slot, CurrentIDPictureLoaded)) {
      if (PageGalley* first = Page(0)) {
        first->IsloadedPicture = true;
        currentPageShow = first->ID;
      }
    }
    // Counts tries, not successes. With 3 entries and no file for id 1, slots 0 and 2 get pictures
    // and the counter still ends at 3, which keeps slot and id in step for the following pages.
    ++CurrentIDPictureLoaded;
  }
  currentPageShow = 0;
  isLoadGalleyComplete = true;
}

// Fades the current page out, swaps the active page and fades the next one in. The arrows change
// at once, but currentPageShow moves only when the new page is fully in, so presses during a
// running turn are ignored.
void SaveImageLevelManager::NextPage() {
  const int32_t from = currentPageShow;
  PageGalley* current = Page(from);
  PageGalley* next = Page(from + 1);
  if (!current || !next || turn_.IsActive()) return;
  ShowArrowsFor(from + 1);
  engine::Ref<SaveImageLevelManager> self(this);
  engine::Ref<PageGalley> out(current), in(next);
  turn_ = FadePage(current, 0, kFadeOut, [self, out, in] {
    if (!self || !in) return;
    SetActive(out ? out->gameObject() : nullptr, false);
    SetAlpha(in.get(), 0);
    // A page visited before has its files marked already; activating it is enough for OnPageShown
    // to read the cards.
    if (in->IsloadedPicture) {
      in->gameObject()->SetActive(true);
      self->turn_ = FadePage(in.get(), 1, kFadeIn, [self] {
        if (self) ++self->currentPageShow;
      });
      return;
    }
    const auto entries = int32_t(Record().ImageDatas().size());
    for (int32_t k = 0; k < kPicturesPerPage; ++k) {
      const int32_t id = self->CurrentIDPictureLoaded;
      const bool exists = engine::Storage::Exists(PictureFile(id));
      // A file beyond the record's entries ends the search without moving the counter. A missing
      // file below is stepped over, so one gap does not hold back the pictures after it.
      if (exists && id >= entries) break;
      if (exists && size_t(id) < self->PictureInGalleys.size())
        self->LoadPictureInto(self->PictureInGalleys[size_t(id)].get(), id);
      ++self->CurrentIDPictureLoaded;
    }
    // Activated after the marking above, because OnPageShown requests only slots already marked as
    // stored. The alpha is 0 by now, so the page does not flash before its fade.
    in->gameObject()->SetActive(true);
    self->turn_ = FadePage(in.get(), 1, kFadeInFirstVisit, [self, in] {
      if (!self) return;
      if (in) in->IsloadedPicture = true;
      ++self->currentPageShow;
    });
  });
}

// The mirror of NextPage without a first-visit search: activating the page reads again whatever
// cards its slots have marked.
void SaveImageLevelManager::PreviousPage() {
  const int32_t from = currentPageShow;
  PageGalley* current = Page(from);
  PageGalley* previous = Page(from - 1);
  if (!current || !previous || turn_.IsActive()) return;
  ShowArrowsFor(from - 1);
  engine::Ref<SaveImageLevelManager> self(this);
  engine::Ref<PageGalley> out(current), in(previous);
  turn_ = FadePage(current, 0, kFadeOut, [self, out, in] {
    if (!self || !in) return;
    SetActive(out ? out->gameObject() : nullptr, false);
    SetAlpha(in.get(), 0);
    in->gameObject()->SetActive(true);
    // The index goes down only after the fade, matching NextPage; until then it still names the
    // page being left.
    self->turn_ = FadePage(in.get(), 1, kFadeIn, [self] {
      if (self) --self->currentPageShow;
    });
  });
}

void SaveImageLevelManager::LoadGalley() { StartRoutine("LoadGalley", RoutineLoadGalley()); }

// Fills the fixed holders in pictureInGalley, one file per step with a wait between, up to one
// page's worth a call. indexImageLoaded is kept, so the next call goes on from there. The first
// missing file ends the run, while a file that does not decode leaves its holder as it was and is
// passed over.
engine::Routine SaveImageLevelManager::RoutineLoadGalley() {
  for (int32_t k = 0; k < kPicturesPerPage; ++k) {
    if (indexImageLoaded < 0 || size_t(indexImageLoaded) >= pictureInGalley.size()) co_return;
    auto bytes = FileLib::LoadFileOnDiskAsync(PictureFile(indexImageLoaded));
    if (!bytes) co_return;
    b = std::move(*bytes);
    if (auto sprite = FileLib::ConvertBytesToSprite(b, FileLib::ConvertShortPathToFullPath(PictureFile(indexImageLoaded))))
      if (engine::Image* holder = pictureInGalley[size_t(indexImageLoaded)].get()) holder->sprite = engine::SpriteRef(sprite);
    ++indexImageLoaded;
    co_await engine::Seconds{kFixedHolderWait};
  }
}

void SaveImageLevelManager::StopAllCoro() { StopAllRoutines(); }

void SaveImageLevelManager::CamCapture(int32_t IDlevel) { StartRoutine(CapturePicture(IDlevel)); }

engine::Routine SaveImageLevelManager::CapturePicture(int32_t id) {
  // The frame on screen now has not been drawn yet; the next frame's routines see it drawn.
  if (auto* render = world().FindSystem<engine::RenderSystem>()) render->CaptureNextFrame();
  co_await engine::NextFrame{};
  // Looked up again after the wait instead of keeping a pointer across the suspension.
  auto* render = world().FindSystem<engine::RenderSystem>();
  engine::PixelImage shot = render ? render->Capture() : engine::PixelImage{};
  if (!render) {
    engine::Log::Infof("Album: nothing is drawn, so the picture of level {} is not captured", id);
  } else if (shot.empty()) {
    engine::Log::Warningf("Album: no frame to capture; the picture of level {} is not stored", id);
  }
  auto& entries = Record().ImageDatas();
  // One entry per level: capturing a level again replaces its file but adds nothing to the list.
  // The entry is made even when no frame was captured; a negative id gets none.
  if (id >= 0 && std::none_of(entries.begin(), entries.end(), [id](ImageData& e) { return e.Id() == id; })) {
    entries.emplace_back();
    entries.back().Id() = id;
  }
  ButtonLevelImageGalley* slot = SlotFor(id);
  if (!shot.empty()) StoreCapture(slot, id, std::move(shot));
  if (slot) {
    slot->IsLoadedArt = true;
    // Only when every other picture of the page has been tried (the new slot is the album's last
    // and all before it were tried): otherwise the page's first visit must still load them.
    if (CurrentIDPictureLoaded == id && size_t(id) + 1 == PictureInGalleys.size()) {
      ++CurrentIDPictureLoaded;
      if (!PageGalleys.empty() && PageGalleys.back()) PageGalleys.back()->IsloadedPicture = true;
    }
  }
  FinishCapture();
}

// Makes the card and writes the file in one loader job. The number is taken before the job starts,
// so an older read of this slot cannot land on top of the new picture.
void SaveImageLevelManager::StoreCapture(ButtonLevelImageGalley* slot, int32_t id, engine::PixelImage shot) {
  unsigned ticket = 0;
  if (slot) {
    if (tickets_.size() <= size_t(id)) tickets_.resize(size_t(id) + 1);
    ticket = ++tickets_[size_t(id)];
  }
  // Without a slot the picture is still saved to its file; the card bound shrinks to 1 x 1 because
  // nobody will show it.
  const auto [w, h] = slot ? CardBound(slot) : std::pair<int, int>{1, 1};
  auto picture = std::make_shared<engine::PixelImage>(std::move(shot));
  engine::Ref<SaveImageLevelManager> self(this);
  engine::Ref<ButtonLevelImageGalley> target(slot);
  world().GetSystem<engine::AssetLoader>().Run(
      [picture, id, file = PictureFile(id), crop = PictureCrop, w = w, h = h]() -> std::shared_ptr<void> {
        // The card first: the encoding uses the picture up, so the whole frame and its encoding
        // are not held at once.
        std::shared_ptr<engine::Sprite> card = FileLib::Card(*picture, crop, w, h);
        const std::vector<uint8_t> png = engine::Png::Encode(std::move(*picture));
        engine::Log::Infof("Album: picture of level {} is {} bytes", id, png.size());
        // A failed write returns null, so the slot never shows a picture that would be gone the
        // next time its page is opened.
        if (!FileLib::SaveFileOnDiskAsync(file, png)) return nullptr;
        return card;
      },
      [self, target, id, ticket](std::shared_ptr<void> result) {
        // A live target also means a slot was given, so tickets_ already reaches this id.
        if (!self || !target) return;
        if (!result) return;  // not stored (logged): the slot stays as it was
        if (self->stored_.size() <= size_t(id)) self->stored_.resize(size_t(id) + 1);
        // Marked even when the page has since been hidden: the card is then dropped, only the
        // label goes, and the next showing reads the file.
        self->stored_[size_t(id)] = true;
        if (self->tickets_[size_t(id)] == ticket && self->OnScreen(id))
          self->ShowCard(target.get(), std::static_pointer_cast<engine::Sprite>(result));
        else SetActive(target->Noti.get(), false);
      });
}

// Returns the slot of a level, adding every missing one before it so that index and id stay equal.
// With slots 0 to 2 present, id 5 adds 3, 4 and 5, opening a page whenever the last one is full.
ButtonLevelImageGalley* SaveImageLevelManager::SlotFor(int32_t id) {
  if (id < 0) return nullptr;
  while (PictureInGalleys.size() <= size_t(id)) {
    PageGalley* last = PageGalleys.empty() ? nullptr : PageGalleys.back().get();
    if (!last || last->SlotCount() >= kPicturesPerPage) {
      last = AddPage();
      ShowArrowsFor(arrowsPage_);  // a page now follows the one on show
    }
    if (!last) return nullptr;
    const size_t before = PictureInGalleys.size();
    last->SpawnPicture(1);
    // No growth means the page could not make a slot, for example without a template; going on
    // would loop forever.
    if (PictureInGalleys.size() == before) return nullptr;
  }
  return PictureInGalleys[size_t(id)].get();
}

// Runs after each capture attempt, even one without a picture, so listeners waiting on
// OnFinishCapture are not left hanging. The save comes last and writes out the entry added to the
// record for this level.
void SaveImageLevelManager::FinishCapture() {
  OnFinishCapture.Invoke();
  if (GameManager* gm = GameManager::Ins.get()) gm->PlayEffectComplete();
  DataStatusGame::Instance()->SaveLocalData();
}

void SaveImageLevelManager::Fields(engine::FieldVisitor& v) {
  v("pictureInGalley", pictureInGalley);
  v("ImageSample", ImageSample);
  v("indexImageLoaded", indexImageLoaded);
  v("currentPercentLoaded", currentPercentLoaded);
  v("Content", Content);
  v("Contents", Contents);
  v("SizePage", SizePage);
  v("isLoadGalleyComplete", isLoadGalleyComplete);
  v("CurrentIDPictureSpawn", CurrentIDPictureSpawn);
  v("CurrentIDPictureLoaded", CurrentIDPictureLoaded);
  v("currentPageShow", currentPageShow);
  v("Album", Album);
  v("LeftBtn", LeftBtn);
  v("RightBtn", RightBtn);
  v("PageGalleys", PageGalleys);
  v("PageSample", PageSample);
  v("PictureInGalleys", PictureInGalleys);
  v("PictureCrop", PictureCrop);
}
