# Checks of the Windows program as built and as packaged.
