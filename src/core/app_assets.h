#pragma once

// The application's assets (fonts, pictures, the version file) are compiled into a static library, whose
// resource must be registered before the first read of ":/assets/...". Safe to call any number of times.
void registerAppAssets();
