/*
 * Renders a window onto a paint device that keeps records in place of pixels. The device answers
 * size and resolution queries from the real window, and its engine receives the drawing calls,
 * maps them to window coordinates and appends texts and shapes to one content object. Both kinds
 * draw from one counter, so their painting order can be compared. The content is moved out once
 * rendering ends.
 */
#include "drawn_texts.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

// A paint engine that draws nothing and keeps every text run and shape with where it would show.
class RecordingEngine : public QPaintEngine {
public:
    // Claiming every feature keeps QPainter from emulating any, so coordinates arrive
    // untransformed and are mapped here through the device transform.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    // Pictures are dropped: they leave no record and take no sequence number.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}

    // Paths and polygons are reduced to their bounding rectangle, so a rounded frame is kept as a
    // plain box.
    void drawPath(const QPainterPath& path) override { keepShape(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override {
        keepShape(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawRects(const QRectF* rects, int count) override {
        for (int index = 0; index < count; ++index) {
            keepShape(rects[index]);
        }
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int index = 0; index < count; ++index) {
            // A line drawn leftwards or upwards would give a negative size, which counts as empty;
            // normalizing prevents that.
            keepShape(QRectF(lines[index].p1(), lines[index].p2()).normalized());
        }
    }

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        QPainter* shown = painter();
        QWidget* widget = paintingWidget();
        const QString text = item.text();
        if (!shown || !widget || text.trimmed().isEmpty()) {
            return;
        }
        const QTransform transform = shown->deviceTransform();
        // The position given is on the baseline, so the box starts one ascent above it: baseline
        // 20, ascent 12 and descent 4 give a top of 8 and a height of 16.
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // The tight rectangle is relative to the baseline origin, hence the shift by the drawing
        // position.
        QRectF ink = QFontMetricsF(item.font()).tightBoundingRect(text).translated(at);
        // Spaces alone have no ink; a run of them still takes its advance.
        if (ink.isEmpty()) {
            ink = box;
        }
        DrawnText drawn;
        drawn.widget = widget;
        drawn.text = text;
        drawn.font = item.font();
        drawn.box = transform.mapRect(box);
        drawn.ink = transform.mapRect(ink);
        drawn.baseline = transform.map(at).y();
        drawn.allowed = allowedArea(widget);
        // The system clip limits painting to what the widget and its parents let show. Text
        // clipped away entirely is still recorded, with an empty visible rectangle.
        drawn.visible = drawn.ink & drawn.allowed & QRectF(systemClip().boundingRect());
        drawn.sequence = sequence++;
        content.texts.append(drawn);
    }

    DrawnContent content;
    QWidget* window = nullptr;
    int sequence = 0;

private:
    QWidget* paintingWidget() const {
        QPainter* shown = painter();
        // While rendering is redirected here, the painter's device is still the widget it was
        // begun on. The type check makes the cast below valid and leaves out painters on other
        // devices.
        if (!shown || !shown->device() || shown->device()->devType() != QInternal::Widget) {
            return nullptr;
        }
        return static_cast<QWidget*>(shown->device());
    }

    // The widget's own rectangle on the window, within the clip its painting set.
    QRectF allowedArea(QWidget* widget) const {
        // Mapping requires the widget to be the window itself or one of its descendants.
        QRectF area(widget->mapTo(window, QPoint(0, 0)), widget->size());
        QPainter* shown = painter();
        if (shown->hasClipping()) {
            // The clip is in the painter's own coordinates and has to be mapped before it can be
            // intersected; an irregular clip counts as its bounding rectangle.
            area &= shown->deviceTransform().mapRect(shown->clipBoundingRect());
        }
        return area;
    }

    void keepShape(const QRectF& box) {
        QPainter* shown = painter();
        QWidget* widget = paintingWidget();
        if (!shown || !widget || box.isEmpty()) {
            return;
        }
        // Only what is seen: an outline or a fill.
        if (shown->pen().style() == Qt::NoPen && shown->brush().style() == Qt::NoBrush) {
            return;
        }
        const QBrush& brush = shown->brush();
        // A solid colour hides what lies beneath from alpha 128 up, about half opaque, so 127 is
        // not a fill. Gradients and patterns count whatever their alpha.
        const bool filled = brush.style() != Qt::NoBrush &&
                            (brush.style() != Qt::SolidPattern || brush.color().alpha() >= 128);
        content.shapes.append(
            {widget, shown->deviceTransform().mapRect(box), allowedArea(widget), sequence++, filled});
    }
};

// The window's size and resolution, so that fonts and layouts come out as on screen.
class RecordingDevice : public QPaintDevice {
public:
    // The engine needs the window before any painting starts, as every allowed area is mapped to
    // it.
    explicit RecordingDevice(QWidget* window) : window_(window) { engine_.window = window; }
    ~RecordingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &engine_; }
    RecordingEngine& engine() { return engine_; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return window_->width();
            case PdmHeight:
                return window_->height();
            case PdmWidthMM:
                return window_->widthMM();
            case PdmHeightMM:
                return window_->heightMM();
            case PdmNumColors:
                return INT_MAX;
            case PdmDepth:
                return 32;
            case PdmDpiX:
                return window_->logicalDpiX();
            case PdmDpiY:
                return window_->logicalDpiY();
            case PdmPhysicalDpiX:
                return window_->physicalDpiX();
            case PdmPhysicalDpiY:
                return window_->physicalDpiY();
            case PdmDevicePixelRatio:
                // A ratio of 1 keeps the recorded coordinates in the window's logical pixels,
                // whatever the screen's scaling.
                return 1;
            case PdmDevicePixelRatioScaled:
                return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QWidget* window_;
    // Mutable because paintEngine() is const yet has to hand out a pointer that can be painted
    // through.
    mutable RecordingEngine engine_;
};

}  // namespace

DrawnContent recordDrawnContent(QWidget* window) {
    RecordingDevice device(window);
    window->render(&device);
    // The device is local and engine() returns a reference, so the explicit move takes the lists
    // out without copying them.
    return std::move(device.engine().content);
}
