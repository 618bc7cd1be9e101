// A file in a folder that no layer names: the layer check must refuse it.
int stray_value = 1;
