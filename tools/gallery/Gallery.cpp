// gallery [folder] [page...]: writes every page's images as PNG files;
// exits with a failure when a page or an image could not be written.
#include "Gallery.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>

namespace {
std::map<std::string, TGalleryPage> &Pages()
{
    static std::map<std::string, TGalleryPage> pages;
    return pages;
}
} // namespace

int RegisterGalleryPage(const char *Name, TGalleryPage Page)
{
    Pages()[Name] = Page;
    return 0;
}

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("gallery");
    QDir().mkpath(folder);
    for (int i = 2; i < argc; ++i)
        if (!Pages().count(argv[i])) {
            std::fprintf(stderr, "gallery: no page %s\n", argv[i]);
            return 2;
        }
    int written = 0, failed = 0;
    for (const auto &[name, page] : Pages()) {
        bool wanted = argc <= 2;
        for (int i = 2; i < argc; ++i)
            wanted = wanted || name == argv[i];
        if (!wanted)
            continue;
        // A page that fails is told and the others are still written.
        int ofPage = 0;
        const int failedBefore = failed;
        try {
            page([&](const std::string &image, const QImage &picture) {
                const QString path =
                    folder + "/" + QString::fromStdString(name + "-" + image) + ".png";
                if (picture.save(path)) {
                    ++ofPage;
                } else {
                    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                    ++failed;
                }
            });
        } catch (const std::exception &e) {
            std::fprintf(stderr, "page %s: %s\n", name.c_str(), e.what());
            ++failed;
        }
        // A page that draws nothing is as broken as a picture not written.
        if (ofPage == 0 && failed == failedBefore) {
            std::fprintf(stderr, "page %s wrote no image\n", name.c_str());
            ++failed;
        }
        written += ofPage;
    }
    std::printf("%d images in %s\n", written, qPrintable(folder));
    return failed ? EXIT_FAILURE : EXIT_SUCCESS;
}
