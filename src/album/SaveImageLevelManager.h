#pragma once
// The picture album of the game scene, reached through instance. At start it brings the record's
// album entries in line with the completed levels, builds pages of four slots (one slot per
// completed level, slot index = level id) and loads the first page's stored pictures; a later
// page's pictures are loaded the first time it is turned to. Until the first page is loaded,
// isLoadGalleyComplete is false and the game controller holds the first level back.
//
// CamCapture is the completion step of a finished level: it captures the whole screen into the
// picture file "sample<id>" of the storage folder, shows the picture in the level's slot (adding
// the slot, and a page, when needed, with the arrows brought in line), then opens the navigation
// panel, plays the completion effect and stores the record.
//
// CurrentIDPictureLoaded is the next picture file to try; it only grows, so a picture is found
// once. A missing or unreadable picture leaves its slot with its "Complete level N to show" label
// and the slot can still replay its level; the file itself is never touched.
//
// Memory stays bounded however many pictures there are: a slot holds a card (its picture cut and
// scaled down to the slot's size on screen, decoded on the asset loader's worker and shown from
// the next frame) only while its page is on screen; a page hidden, turned away or closed with the
// album lets its cards go, and they are read again when it shows. A capture is encoded and stored
// on the worker too, so the frame that finishes a level does not wait for the PNG.
#include <cstdint>
#include <vector>

#include "album/ButtonLevelImageGalley.h"
#include "common/events/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Png.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/AlbumState.h"
#include "album/PageGalley.h"

class SaveImageLevelManager : public engine::Component, public AlbumState {
 public:
  static constexpr int32_t kPicturesPerPage = 4;
  static constexpr float kFirstLoadDelay = 0.1f;  // real time
  static constexpr float kFadeOut = 0.2f, kFadeIn = 0.2f, kFadeInFirstVisit = 0.5f;
  static constexpr float kFixedHolderWait = 0.2f;

  static inline engine::Ref<SaveImageLevelManager> instance;

  // Designer fields and state, in declared order.
  std::vector<engine::Ref<engine::Image>> pictureInGalley;  // fixed holders, filled by LoadGalley only
  engine::Ref<ButtonLevelImageGalley> ImageSample;          // unused; each page has its own
  int32_t indexImageLoaded = 0;
  float currentPercentLoaded = 0;
  engine::Ref<engine::GridLayoutGroup> Content;  // the page template's grid
  engine::Ref<engine::RectTransform> Contents;   // sized to two by two cells
  engine::Ref<engine::RectTransform> SizePage;   // the page area the cells are derived from
  bool isLoadGalleyComplete = false;
  bool IsLoadGalleyComplete() const override { return isLoadGalleyComplete; }
  void SetLeftBtnActive(bool on) override;
  std::vector<uint8_t> b;  // bytes of the picture file read last
  int32_t CurrentIDPictureSpawn = 0;
  int32_t CurrentIDPictureLoaded = 0;
  int32_t currentPageShow = 0;
  engine::Ref<engine::Transform> Album;
  engine::Ref<engine::Object> LeftBtn, RightBtn;
  std::vector<engine::Ref<PageGalley>> PageGalleys;
  engine::Ref<PageGalley> PageSample;
  std::vector<engine::Ref<ButtonLevelImageGalley>> PictureInGalleys;
  // Where the picture lies in a stored capture of the whole screen, in 0..1 of the capture
  // (origin bottom left): a card shows that part only. The file itself keeps the whole capture.
  engine::Rect PictureCrop{0, 0, 1, 1};

  int32_t CurrentPageShow() const { return currentPageShow; }
  void SetCurrentPageShow(int32_t page) { currentPageShow = page; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Fields(engine::FieldVisitor& v) override;

  void CamCapture(int32_t IDlevel);
  // Raised as a capture ends (stored or not), before the completion effect and the stored record;
  // the panel presenter shows the navigation panel then.
  static inline VXO::CallbackList<void()> OnFinishCapture;
  // One page on; nothing on the last page. A turn asked for while another is still fading is
  // ignored: two quick taps would otherwise count two pages while showing one.
  void NextPage();
  void PreviousPage();
  bool IsTurning() const { return turn_.IsActive(); }
  void LoadGalleyTypeAlbumFirstTime();
  void SpawnPageGalleyFirstTime(int32_t numberOfPage, int32_t excesspart);
  void LoadPictureTypeAlbumFirstTime();
  void LoadGalley();
  void StopAllCoro();

  // The picture file of a level: "sample" and the id.
  static std::string PictureFile(int32_t id);
  // Pages and slots on the last page for n entries: (1, 0) up to four, else n / 4 pages and one
  // more holding the remainder.
  static std::pair<int32_t, int32_t> PageCount(int32_t entries);

  // Development keys (P: LoadGalley, C: CamCapture of the level on show, L: rebuild the album)
  // answer only while the level-jump tool's field shows, so a child at a keyboard cannot capture
  // an unfinished picture over a finished one.
  void OnDevelopmentKey(char key);

  // A page came on screen or left it (PageGalley tells, from OnEnable and OnDisable).
  void OnPageShown(PageGalley* page);
  void OnPageHidden(PageGalley* page);

 private:
  engine::Routine LoadPictureAfterDelay();
  engine::Routine RoutineLoadGalley();
  engine::Routine CapturePicture(int32_t id);
  // The picture of a level into a slot (from the next frame, while its page shows); false when
  // the file is missing. A file that cannot be read leaves the slot labelled.
  bool LoadPictureInto(ButtonLevelImageGalley* slot, int32_t id);
  void ShowCard(ButtonLevelImageGalley* slot, const std::shared_ptr<engine::Sprite>& card) const;
  // Reads the card of slot id on the worker when its page shows; a later request or release wins.
  void RequestCard(int32_t id);
  void ReleaseCard(int32_t id);
  // Encodes and stores a capture on the worker, then shows its card when the slot's page shows.
  void StoreCapture(ButtonLevelImageGalley* slot, int32_t id, engine::PixelImage shot);
  bool OnScreen(int32_t id) const;
  // The slot's picture area in screen pixels: the most a card needs.
  std::pair<int, int> CardBound(const ButtonLevelImageGalley* slot) const;
  // Per slot: a picture file stands behind it, and the number of its latest request or release.
  std::vector<bool> stored_;
  std::vector<unsigned> tickets_;
  // The slot of a level, adding slots (and pages of four) up to it.
  ButtonLevelImageGalley* SlotFor(int32_t id);
  PageGalley* AddPage();
  void FinishCapture();
  // Shows "previous" when a page comes before `page` and "next" when one follows it; `page` is
  // the page on show or the one a turn under way goes to.
  void ShowArrowsFor(int32_t page);
  void ClearAlbum();
  PageGalley* Page(int32_t i) const;
  engine::Tween turn_;  // the fade of the turn under way
  int32_t arrowsPage_ = 0;  // the page the arrows were last set for
};
