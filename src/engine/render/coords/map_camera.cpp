/*
 * Ties pan, zoom and view rectangle to one map and derives the drawing matrix and the canvas
 * conversions from them. A change of view, zoom or free camera ends in updateLimits, which sets
 * the minimum zoom first and then the pan limits, as these depend on the zoom. The matrix and the
 * conversions share centreScreenPoint and viewCentre, so that picking agrees with what is drawn;
 * change them together.
 */
#include "engine/render/coords/map_camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace veldrun::render {

namespace {

// How far behind the scene's origin the camera stands, and how deep it sees
// on either side (maps reach 512 cells, over 130000 units, in every direction).
constexpr double kCameraDistance = 16000 * Coords::ISO_WORLD_SCALE;
constexpr double kDepthReach = 4 * kCameraDistance;

// Yaw β about y, then pitch −α about x.
glm::dmat3 cameraRotation() {
  const glm::dmat4 yaw = glm::rotate(glm::dmat4(1.0), Coords::ISO_CAMERA_BETA, glm::dvec3(0, 1, 0));
  const glm::dmat4 pitch = glm::rotate(glm::dmat4(1.0), -Coords::ISO_CAMERA_ALPHA, glm::dvec3(1, 0, 0));
  // Applied to a vector, the pitch acts first and the yaw second.
  return glm::dmat3(yaw * pitch);
}

}  // namespace

MapCamera::MapCamera(IsoCoords iso, ScreenRect mapArea) : iso_(iso), mapArea_(mapArea) {
  updateLimits();
}

void MapCamera::setView(int x, int y, int canvasWidth, int canvasHeight) {
  const int maxWidth = std::max(1, static_cast<int>(mapArea_.width));
  // At least 1, so that the clamp below has a valid range even for an empty map area.
  const int maxHeight = std::max(1, static_cast<int>(mapArea_.height));
  view_ = {x, y, std::clamp(canvasWidth, 1, maxWidth), std::clamp(canvasHeight, 1, maxHeight)};
  ++viewGeneration_;
  updateLimits();
}

void MapCamera::setDevicePixelRatio(double ratio) {
  devicePixelRatio_ = std::clamp(ratio, 0.5, 3.0);
  ++viewGeneration_;
}

void MapCamera::setFreeCamera(bool free) {
  pan_.setFreeCamera(free);
  zoom_.setFreeCamera(free);
  // Leaving the free camera can change the zoom, and the pan limits depend on it.
  updateLimits();
}

void MapCamera::setZoom(double zoom) {
  zoom_.setZoom(zoom);
  updateLimits();
}

// The zoom never shows beyond the map; the limits keep the view's edges inside it.
void MapCamera::updateLimits() {
  // A view of 800 × 600 over an area of 1601 × 2401 gives max(0.5, 0.25) = 0.5. At that zoom the
  // view spans 1600 points, which leaves a horizontal pan extent of 1601 − 1600 − 1 = 0.
  const double minZoom = std::max(view_.width / std::max(1.0, mapArea_.width - 1),
                                  view_.height / std::max(1.0, mapArea_.height - 1));
  zoom_.setMinZoom(minZoom);
  const double zoom = std::max(CameraZoom::LOWEST_ZOOM, zoom_.getZoom());
  pan_.setPanLimits(computeCameraPanLimits(glm::dvec2(view_.width, view_.height) / zoom, mapArea_,
                                           iso_.originScreenPosition()));
}

// The pan is the view's centre, so the limits lie half a view inside the area. With an area from x
// −1500, 6000 wide, an origin at 1500 and a view 800 wide, x runs from −2600 over an extent of
// 5199.
ScreenRect computeCameraPanLimits(glm::dvec2 viewSize, const ScreenRect& mapArea, glm::dvec2 originScreen) {
  return {std::ceil(mapArea.x - originScreen.x + viewSize.x / 2),
          std::ceil(mapArea.y - originScreen.y + viewSize.y / 2 - 1), mapArea.width - viewSize.x - 1,
          mapArea.height - viewSize.y - 1};
}

glm::dvec2 MapCamera::viewCentre() const {
  // A whole pixel, so that whole screen points fall on pixel edges.
  return {std::floor(view_.width / 2.0), std::floor(view_.height / 2.0)};
}

glm::dvec2 MapCamera::centreScreenPoint() const {
  // Device pixels per screen point. At zoom 2 and ratio 1 a pan of 10.3 becomes 20.6, rounds to 21
  // and is drawn as 10.5; the stored pan stays unrounded.
  const double grid = getZoom() * devicePixelRatio_;
  const glm::dvec2 pan = pan_.getPan();
  return iso_.originScreenPosition() + glm::dvec2(std::round(pan.x * grid), std::round(pan.y * grid)) / grid;
}

double MapCamera::sceneUnitsPerPixel() {
  // One cell along x moves 256 × cos β along the right axis, and dividing by this gives the art's
  // 30 pixels.
  return Coords::COS_ISO_CAMERA_BETA * Coords::ISO_WORLD_SCALE;
}

glm::dvec3 MapCamera::rightAxisOf() {
  return cameraRotation() * glm::dvec3(1, 0, 0);
}
glm::dvec3 MapCamera::upAxisOf() {
  return cameraRotation() * glm::dvec3(0, 1, 0);
}
glm::dvec3 MapCamera::backAxisOf() {
  return cameraRotation() * glm::dvec3(0, 0, 1);
}

glm::mat4 MapCamera::transform() const {
  const glm::dmat3 rotation = cameraRotation();
  // The camera stands behind the scene point drawn at the view's centre.
  const glm::dvec2 pan = centreScreenPoint() - iso_.originScreenPosition();
  const double unit = sceneUnitsPerPixel();
  // Screen y grows downwards and the up axis upwards, hence the minus on pan.y.
  const glm::dvec3 position =
      backAxisOf() * kCameraDistance + rightAxisOf() * (pan.x * unit) + upAxisOf() * (-pan.y * unit);
  glm::dmat4 cameraToScene(rotation);
  cameraToScene[3] = glm::dvec4(position, 1);
  // The view matrix is the inverse of the camera's placement in the scene.
  const glm::dmat4 view = glm::inverse(cameraToScene);
  const double perPixel = unit / getZoom();
  const glm::dvec2 centre = viewCentre();
  // The sides differ for odd sizes: a width of 801 has its centre at 400, with 400 pixels to the
  // left and 401 to the right. The near distance is negative, so the scene behind the camera's
  // position is drawn too.
  const glm::dmat4 projection = glm::ortho(-centre.x * perPixel, (view_.width - centre.x) * perPixel,
                                           -(view_.height - centre.y) * perPixel, centre.y * perPixel,
                                           kCameraDistance - kDepthReach, kCameraDistance + kDepthReach);
  return glm::mat4(projection * view);
}

glm::dvec2 MapCamera::screenToCanvas(glm::dvec2 screen) const {
  return (screen - centreScreenPoint()) * getZoom() + viewCentre() + glm::dvec2(view_.x, view_.y);
}

// The exact inverse of screenToCanvas; keep the two in step.
glm::dvec2 MapCamera::canvasToScreen(glm::dvec2 canvas) const {
  return (canvas - glm::dvec2(view_.x, view_.y) - viewCentre()) / getZoom() + centreScreenPoint();
}

ScreenRect MapCamera::visibleScreenRect() const {
  const glm::dvec2 topLeft = canvasToScreen({view_.x, view_.y});
  return {topLeft.x, topLeft.y, view_.width / getZoom(), view_.height / getZoom()};
}

glm::dvec2 MapCamera::panForScreenPoint(glm::dvec2 screen) const {
  // Whole points only; the limits are applied later, when the result goes to setPan.
  return glm::floor(screen - iso_.originScreenPosition());
}

}  // namespace veldrun::render
