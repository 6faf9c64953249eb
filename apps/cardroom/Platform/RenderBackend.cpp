/*
 * Decides between OpenGL and Qt Quick's software renderer by making a throwaway OpenGL context and
 * reading its renderer name. It needs an existing QGuiApplication, whose platform plugin makes the
 * context. The cheap checks come first, so the context is made only when neither the environment
 * nor the platform has settled the matter.
 */
#include "RenderBackend.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QString>
#include <cstdio>

namespace cardroom {

namespace {

// The OpenGL renderer's name, or empty when no context can be made.
QString OpenGlRenderer() {
    QOffscreenSurface surface;
    surface.create();
    QOpenGLContext context;
    if (!context.create() || !context.makeCurrent(&surface)) return {};
    // glGetString needs a current context, so the name is read and copied before doneCurrent.
    const auto* name = reinterpret_cast<const char*>(context.functions()->glGetString(GL_RENDERER));
    QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

bool IsSoftwareRasterizer(const QString& renderer) {
    // Names are matched as parts of the string, because a driver adds details, as in "llvmpipe
    // (LLVM ...)".
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.contains(QLatin1String(software), Qt::CaseInsensitive)) return true;
    return false;
}

}  // namespace

void ChooseRenderBackend() {
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) return;
    if (QGuiApplication::platformName() == QStringLiteral("offscreen")) return;
    const QString renderer = OpenGlRenderer();
    if (!renderer.isEmpty() && !IsSoftwareRasterizer(renderer)) return;
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    // No device exists yet to log through.
    std::fprintf(stderr, "cardroom: drawing with Qt Quick's software renderer (OpenGL: %s)\n",
                 renderer.isEmpty() ? "none" : qPrintable(renderer));
}

}  // namespace cardroom
