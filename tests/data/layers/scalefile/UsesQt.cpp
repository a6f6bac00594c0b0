#include <QFile>
