// Test helper: changes a data file in a folder through the program's one
// writer, then cuts the power of the folder's ext4 file system at once: a
// shutdown that drops what its journal had not committed, as a power cut
// does. tests/common/corte_de_luz.sh mounts, calls it and looks at what is
// left after the journal's replay.
//
//   corte_de_luz <folder> escribir <file> <text>   replace the file with one line
//   corte_de_luz <folder> borrar <file>            remove the file

#include "Errores.h"
#include "TextoArchivo.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// EXT4_IOC_SHUTDOWN and EXT4_GOING_FLAGS_NOLOGFLUSH, from the kernel's ext4.h.
constexpr unsigned long ApagarExt4 = 0x8004587D;
constexpr std::uint32_t SinVaciarDiario = 2;
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: corte_de_luz <folder> escribir <file> <text> | borrar <file>\n");
        return 2;
    }
    const QString carpeta = QString::fromLocal8Bit(argv[1]);
    const QString orden = QString::fromLocal8Bit(argv[2]);
    const QString archivo = QDir(carpeta).filePath(QString::fromLocal8Bit(argv[3]));
    try {
        if (orden == QLatin1String("escribir") && argc == 5)
            texto::escribirLineas(archivo, {QString::fromLocal8Bit(argv[4])});
        else if (orden == QLatin1String("borrar"))
            texto::borrarArchivo(archivo);
        else
            return 2;
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    const int fd = ::open(argv[1], O_RDONLY | O_DIRECTORY);
    std::uint32_t banderas = SinVaciarDiario;
    if (fd < 0 || ::ioctl(fd, ApagarExt4, &banderas) != 0) {
        std::fprintf(stderr, "cannot cut the power of %s: %s\n", argv[1], std::strerror(errno));
        return 3;
    }
    return 0;
}
