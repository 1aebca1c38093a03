#version 120
// MyGUI's fragment program on RenderSystem_GL: the texture tinted by the vertex colour.
uniform sampler2D sampleTexture;

varying vec4 outColour;
varying vec2 outUV;

void main()
{
    gl_FragColor = texture2D(sampleTexture, outUV) * outColour;
}
